#include "formats/block_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace lp {
namespace {

// A file being written whose writer still holds one stretch of it in
// memory. The memory says other things than the file, so a read shows
// where its bytes came from.
class HoldsAStretch final : public FileGrowth {
public:
    HoldsAStretch(int64_t size, int64_t from, std::string memory) : size_(size), from_(from) {
        memory_ = std::make_shared<std::string>(std::move(memory));
    }
    int64_t FinalSize() const override { return size_; }
    int64_t WaitFor(int64_t) override { return size_; }
    HeldBytes Held(int64_t at) override {
        if (at < from_ || at >= from_ + static_cast<int64_t>(memory_->size())) return {};
        const auto skip = static_cast<size_t>(at - from_);
        return {memory_, memory_->data() + skip, memory_->size() - skip};
    }
    void LetGo() override { ++letGo; }
    int letGo = 0;

private:
    int64_t size_, from_;
    std::shared_ptr<std::string> memory_;
};

TEST(BlockFile, ReadsWhatTheWriterHoldsAndTheFileForTheRest) {
    test::TempDir root;
    const std::string bytes(300000, 'f');
    const std::string path = root.Write("MESSAGES.DAT", bytes);
    HoldsAStretch growth(static_cast<int64_t>(bytes.size()), 0, std::string(500, 'm'));
    BlockFile file;
    ASSERT_TRUE(file.Open(path, growth));

    // The held stretch's bytes, then the file's behind it.
    std::string text;
    ASSERT_TRUE(file.ReadText(text, 700));
    EXPECT_TRUE(text == std::string(500, 'm') + std::string(200, 'f')) << text.substr(0, 40);
    // Back into the stretch, and on to the end of the file.
    ASSERT_TRUE(file.Seek(100));
    ASSERT_TRUE(file.ReadText(text, static_cast<int64_t>(bytes.size()) - 100));
    EXPECT_TRUE(text == std::string(400, 'm') + std::string(bytes.size() - 500, 'f')) << text.substr(0, 40);
    EXPECT_FALSE(file.ReadText(text, 1));

    EXPECT_EQ(growth.letGo, 0);
    file.Close();
    EXPECT_EQ(growth.letGo, 1);
}

}  // namespace
}  // namespace lp
