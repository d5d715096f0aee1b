#pragma once
// The sound port: the operations name sound events (0 to 30); what plays is
// the sound table's business.

namespace lp {

class Sound {
public:
    virtual ~Sound() = default;
    virtual void Play(int event) = 0;
};

// Plays nothing; for tools without sound and for tests.
class SilentSound final : public Sound {
public:
    void Play(int) override {}
};

}  // namespace lp
