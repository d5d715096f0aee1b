#include "support/sample_packet.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "support/qwk_writer.h"

namespace lp::test {

namespace {

const char* const kFirst[] = {"JOHN", "MARY", "BOB", "ALICE", "DAVE", "SUSAN", "PETE", "LINDA",
                              "MIKE", "KAREN", "TOM", "NANCY", "JIM", "LISA", "BILL", "ANN"};
const char* const kLast[] = {"SMITH", "JONES", "BROWN", "MILLER", "DAVIS", "WILSON", "MOORE",
                             "TAYLOR", "CLARK", "HALL", "YOUNG", "KING", "WRIGHT", "HILL"};
const char* const kWords[] = {"modem", "baud", "packet", "sysop", "upload", "door", "echo",
                              "netmail", "file", "board", "ansi", "reader", "zip", "node",
                              "the", "and", "of", "is", "to", "with", "for", "my", "new"};

template <size_t N>
const char* Pick(const char* const (&words)[N], std::mt19937& rng) {
    return words[rng() % N];
}

std::string NameNumber(int i) {
    // Distinct names: first and last name, numbered past the first round.
    std::string name = std::string(kFirst[i % 16]) + " " + kLast[(i / 16) % 14];
    if (i >= 16 * 14) name += " " + std::to_string(i / (16 * 14));
    return name;
}

std::vector<std::string> BodyLines(int blocks, std::mt19937& rng) {
    std::vector<std::string> lines;
    size_t target = static_cast<size_t>(blocks - 1) * 128;
    size_t used = 0;
    while (used + 80 < target) {
        std::string line;
        while (line.size() < 60) line += std::string(Pick(kWords, rng)) + " ";
        if (rng() % 7 == 0) line = "> " + line;
        used += line.size() + 1;
        lines.push_back(std::move(line));
    }
    if (target > 0 && lines.empty()) lines.push_back("ok");
    return lines;
}

// ---- The text shape -------------------------------------------------------

// The longest line a text body holds, so that a line and its end byte never
// take more than 80 bytes.
constexpr size_t kLongestLine = 79;

// A number in [0, 1) from one draw, the same on every library.
double Unit(std::mt19937& rng) { return rng() * (1.0 / 4294967296.0); }

bool Chance(std::mt19937& rng, double p) { return Unit(rng) < p; }

int Between(std::mt19937& rng, int low, int high) { return low + static_cast<int>(rng() % (high - low + 1)); }

// The common words of English mail, roughly most frequent first: they take
// the top ranks of the vocabulary, as they do in real text.
const char* const kCommonWords[] = {
    "the", "to", "and", "a", "of", "I", "you", "is", "it", "that", "in", "for", "on", "have", "with", "be",
    "this", "my", "but", "not", "are", "if", "can", "was", "just", "do", "so", "at", "or", "get", "what",
    "as", "all", "me", "about", "your", "it's", "from", "they", "one", "like", "there", "don't", "we",
    "an", "any", "would", "will", "some", "out", "know", "I'm", "up", "think", "has", "no", "use", "by",
    "more", "how", "then", "when", "had", "only", "good", "which", "also", "time", "them", "been",
    "other", "new", "than", "into", "work", "because", "even", "does", "now", "should", "really", "see",
    "could", "well", "here", "got", "people", "which", "way", "much", "make", "too", "want", "who",
    "need", "after", "still", "first", "thing", "back", "over", "most", "same", "something", "can't",
    "were", "off", "try", "where", "go", "right", "very", "two", "did", "these", "his", "her", "our",
    "their", "doesn't", "I've", "better", "why", "last", "since", "never", "sure", "both", "file",
    "files", "board", "system", "program", "modem", "message", "messages", "mail", "call", "line",
    "software", "version", "problem", "anyone", "help", "thanks", "computer", "disk", "drive", "copy",
    "BBS", "DOS", "download", "upload", "echo", "sysop", "reader", "packet", "node", "door", "games",
    "memory", "screen", "card", "port", "speed", "setup", "reply", "post", "read", "number", "phone",
    "long", "little", "old", "big", "few", "lot", "year", "day", "week", "night", "around", "through",
    "before", "down", "put", "give", "find", "say", "said", "take", "look", "set", "run", "keep",
    "might", "must", "own", "while", "each", "though", "again", "every", "without", "another", "once",
    "may", "let", "going", "looking", "using", "trying", "having", "getting", "made", "used", "found",
    "seems", "works", "running", "different", "problems", "question", "idea", "point", "part", "end",
    "money", "price", "cheap", "fast", "slow", "free", "local", "hard", "easy", "nice", "great", "best",
    "able", "enough", "anything", "nothing", "everyone", "someone", "maybe", "probably", "actually",
    "already", "always", "usually", "almost", "either", "whether", "until", "between", "under",
    "that's", "there's", "isn't", "won't", "didn't", "you're", "he", "she", "him", "us", "those",
    "such", "many", "three", "hours", "minutes", "today", "tonight", "yesterday", "month", "place",
    "home", "house", "car", "family", "friend", "kind", "name", "list", "data", "mode", "driver",
    "printer", "keyboard", "mouse", "monitor", "chip", "access", "transfer", "protocol",
    "connect", "config", "batch", "archive", "network", "echomail", "netmail", "conference", "area",
};

// Words of the middle ranks, each also taken with its endings (Inflected).
const char* const kNouns[] = {
    "user", "caller", "point", "hub", "host", "link", "feed", "board", "door", "game", "player", "score",
    "drive", "disk", "floppy", "tape", "cable", "plug", "switch", "box", "case", "fan", "power", "supply",
    "chip", "socket", "slot", "jumper", "pin", "wire", "printer", "scanner", "sound", "speaker", "tone",
    "menu", "option", "window", "command", "key", "button", "prompt", "script", "macro", "batch", "path",
    "directory", "folder", "name", "date", "byte", "block", "sector", "track", "bit", "word", "page", "book",
    "manual", "guide", "note", "letter", "bill", "cost", "dollar", "deal", "store", "shop", "dealer",
    "order", "account", "password", "handle", "address", "group", "club", "meeting", "party", "show",
    "school", "class", "teacher", "student", "job", "boss", "office", "city", "town", "state", "country",
    "road", "trip", "street", "house", "room", "door", "dog", "cat", "kid", "wife", "husband", "son",
    "daughter", "brother", "sister", "parent", "doctor", "story", "movie", "song", "band", "picture",
    "image", "graphic", "color", "font", "character", "string", "number", "value", "table", "record",
    "field", "list", "tool", "utility", "editor", "compiler", "language", "routine", "function", "bug",
    "fix", "patch", "release", "update", "upgrade", "feature", "support", "review", "test", "result",
    "answer", "reason", "chance", "minute", "hour", "second", "morning", "evening", "weekend", "season",
    "weather", "rain", "snow", "storm", "light", "noise", "signal", "carrier", "connection", "session",
    "error", "crash", "virus", "scan", "backup", "archive", "format", "header", "body", "tagline",
    "origin", "area", "echo", "forum", "topic", "thread", "subject", "rule", "law", "right", "vote",
};
const char* const kVerbs[] = {
    "call", "dial", "connect", "hang", "download", "upload", "send", "receive", "post", "read", "answer",
    "ask", "tell", "talk", "listen", "watch", "play", "work", "start", "stop", "finish", "open", "close",
    "save", "load", "print", "type", "press", "click", "install", "remove", "delete", "erase", "format",
    "copy", "move", "change", "fix", "break", "crash", "boot", "reboot", "test", "check", "look", "search",
    "sort", "pack", "unpack", "zip", "compress", "learn", "teach", "buy", "sell", "order", "pay", "cost",
    "want", "need", "like", "love", "hate", "help", "wait", "hope", "wonder", "guess", "remember",
    "forget", "happen", "seem", "appear", "add", "drop", "join", "leave", "return", "visit", "travel",
    "drive", "walk", "turn", "point", "show", "explain", "agree", "argue", "complain", "thank", "wish",
    "offer", "suggest", "report", "mention", "notice", "decide", "plan", "expect", "manage", "handle",
    "run", "use", "try", "miss", "lose", "win", "pick", "kick", "jump", "write", "edit", "quote",
};

// The noun's plural and the verb's forms, by the plain spelling rules.
std::vector<std::string> Inflected() {
    std::vector<std::string> forms;
    auto ends = [](const std::string& word, const char* tail) {
        const std::string t = tail;
        return word.size() >= t.size() && word.compare(word.size() - t.size(), t.size(), t) == 0;
    };
    auto plural = [&](const std::string& word) {
        if (ends(word, "s") || ends(word, "x") || ends(word, "ch") || ends(word, "sh")) return word + "es";
        if (ends(word, "y") && !ends(word, "ay") && !ends(word, "ey")) return word.substr(0, word.size() - 1) + "ies";
        return word + "s";
    };
    for (const char* noun : kNouns) {
        forms.push_back(noun);
        forms.push_back(plural(noun));
    }
    for (const char* verb : kVerbs) {
        const std::string v = verb;
        const std::string stem = ends(v, "e") ? v.substr(0, v.size() - 1) : v;
        forms.push_back(v);
        forms.push_back(plural(v));
        forms.push_back(stem + "ing");
        forms.push_back(ends(v, "e") ? v + "d" : stem + "ed");
    }
    return forms;
}

// Word pieces for the rarer ranks: pronounceable forms, most of them
// unlike any English word but built from English letter runs.
const char* const kOnsets[] = {"b", "c", "d", "f", "g", "h", "j", "k", "l", "m", "n", "p", "r", "s", "t",
                               "v", "w", "y", "br", "ch", "cl", "cr", "dr", "fl", "fr", "gr", "pl", "pr",
                               "sc", "sh", "sl", "sp", "st", "str", "th", "tr", "wh", "", "", ""};
const char* const kNuclei[] = {"a", "e", "i", "o", "u", "a", "e", "i", "o", "ea", "ou", "ai", "ee", "oo", "ie", "y"};
const char* const kCodas[] = {"", "", "", "", "n", "r", "s", "t", "l", "m", "nd", "st", "ng", "ck", "rt", "nt", "ll", "ss"};
const char* const kSuffixes[] = {"", "", "", "", "", "s", "s", "ed", "ing", "er", "ly", "tion", "ment", "ness", "able", "es"};

// Capitalised words that turn up mid-sentence.
const char* const kProperWords[] = {"Monday", "Friday", "Saturday", "Sunday", "January", "March", "July",
                                    "October", "December", "Christmas", "Texas", "Ohio", "California",
                                    "Chicago", "Boston", "Canada", "Internet", "FidoNet", "Windows", "OS/2",
                                    "Unix", "Linux", "Pentium", "SVGA", "CD-ROM", "RAM", "CPU", "IBM", "QWK",
                                    "ANSI", "OK", "PC", "TV", "US"};

const char* const kTaglines[] = {
    "A clean desk is a sign of a cluttered drawer.",
    "Why is the sysop always the last to know?",
    "I'd rather be reading my mail offline.",
    "Never trust a modem that blinks twice.",
    "Backup? What backup?",
    "Press any key to continue, or any other key to quit.",
    "The early bird gets the worm, but the second mouse gets the cheese.",
    "My other computer is a pocket calculator.",
    "Error 404: tagline not found.",
    "Old programmers never die, they just lose their memory.",
    "If at first you don't succeed, read the manual.",
    "Time flies like an arrow; fruit flies like a banana.",
    "I came, I saw, I downloaded.",
    "Two wrongs don't make a right, but three lefts do.",
    "All generalizations are false, including this one.",
    "There are 10 kinds of people: those who read binary and those who don't.",
    "Help! I'm trapped in a tagline factory!",
    "The more I learn, the less I know.",
    "Life is short. Read your mail.",
    "Nothing is foolproof to a sufficiently talented fool.",
    "A day without sunshine is like night.",
    "I'm not lost, I'm exploring the file area.",
    "Coffee: the other programming language.",
    "Honk if you love ZMODEM.",
};

const char* const kSubjectForms[] = {"%s", "%s %s", "%s %s", "%s and %s", "Need help with %s", "Looking for %s",
                                     "%s problems", "%s question", "New %s", "FS: %s %s", "Wanted: %s",
                                     "%s vs %s", "Best %s?", "About %s"};

// 6,000 word forms, ranked, drawn with a Zipf law: a word's chance is one
// over its rank plus 1.5. The same for every seed, as a language would be.
class Vocabulary {
public:
    Vocabulary() {
        std::mt19937 rng(20240601);
        std::set<std::string> known;
        for (const char* word : kCommonWords)
            if (known.insert(word).second) words_.push_back(word);
        // The real words of the middle ranks, with their endings, spread over
        // the made-up ones.
        std::vector<std::string> real = Inflected();
        size_t nextReal = 0;
        while (words_.size() < kForms) {
            if (nextReal < real.size() && Chance(rng, 0.5)) {
                if (known.insert(real[nextReal]).second) words_.push_back(real[nextReal]);
                ++nextReal;
                continue;
            }
            // Rarer words run longer.
            const double rank = static_cast<double>(words_.size()) / kForms;
            int syllables = 1 + static_cast<int>(rng() % 2) + (Chance(rng, rank * 0.5) ? 1 : 0);
            std::string word;
            for (int s = 0; s < syllables; ++s) {
                word += Pick(kOnsets, rng);
                word += Pick(kNuclei, rng);
                if (s + 1 == syllables || Chance(rng, 0.3)) word += Pick(kCodas, rng);
            }
            word += Pick(kSuffixes, rng);
            if (word.size() < 2 || word.size() > 14) continue;
            if (known.insert(word).second) words_.push_back(word);
        }
        double sum = 0;
        for (size_t r = 0; r < words_.size(); ++r) {
            sum += 1.0 / std::pow(static_cast<double>(r + 1) + kRankShift, kExponent);
            cumulative_.push_back(sum);
        }
        for (double& c : cumulative_) c /= sum;
    }

    const std::string& Draw(std::mt19937& rng) const {
        const auto at = std::upper_bound(cumulative_.begin(), cumulative_.end(), Unit(rng));
        return words_[std::min(static_cast<size_t>(at - cumulative_.begin()), words_.size() - 1)];
    }

    // A word of the middle ranks: the kind of word a subject is made of.
    const std::string& Topical(std::mt19937& rng) const { return words_[Between(rng, 140, 1400)]; }

private:
    static constexpr size_t kForms = 6000;
    static constexpr double kExponent = 1.0;
    static constexpr double kRankShift = 1.5;
    std::vector<std::string> words_;
    std::vector<double> cumulative_;
};

std::string TitleCase(const std::string& upper) {
    std::string out = upper;
    bool start = true;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z' && !start) c = static_cast<char>(c - 'A' + 'a');
        start = c == ' ';
    }
    return out;
}

std::string Capitalised(std::string word) {
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

std::string Initials(const std::string& name) {
    std::string out;
    bool start = true;
    for (char c : name) {
        if (start && c != ' ') out += c;
        start = c == ' ';
    }
    return out.substr(0, 2);
}

std::string Number(std::mt19937& rng) {
    static const char* const kSpeeds[] = {"300", "1200", "2400", "9600", "14400", "28800", "33.6", "56K"};
    static const char* const kUnits[] = {"K", "MB", "KB", "MHz", "ms", "%"};
    char text[32];
    switch (rng() % 8) {
        case 0: return Pick(kSpeeds, rng);
        case 1: std::snprintf(text, sizeof text, "%d", Between(rng, 1985, 1996)); break;
        case 2: std::snprintf(text, sizeof text, "$%d", Between(rng, 5, 900)); break;
        case 3: std::snprintf(text, sizeof text, "%d%s", Between(rng, 1, 640), Pick(kUnits, rng)); break;
        case 4: std::snprintf(text, sizeof text, "%d:%02d", Between(rng, 1, 12), Between(rng, 0, 59)); break;
        case 5: std::snprintf(text, sizeof text, "%d.%d", Between(rng, 1, 9), Between(rng, 0, 99)); break;
        default: std::snprintf(text, sizeof text, "%d", Between(rng, 2, 120)); break;
    }
    return text;
}

// One writer's habits: the same in every message of theirs.
struct Style {
    size_t width = 76;          // where lines wrap
    bool twoSpaces = false;     // after a full stop
    double commas = 0.06;       // chance of a comma after a word
    bool initialsQuote = true;  // " XY> " before quoted lines, else "> "
    int greeting = 0;           // 0 none, 1 "Hi NAME,", 2 "In a message to ..."
    int signOff = 0;            // the form of the sign-off
    bool tearLine = false;      // "--- " under the sign-off
};

Style StyleOf(int author) {
    std::mt19937 rng(static_cast<uint32_t>(author) * 2246822519u + 5u);
    Style style;
    style.width = static_cast<size_t>(Chance(rng, 0.15) ? Between(rng, 45, 64) : Between(rng, 70, 79));
    style.twoSpaces = Chance(rng, 0.25);
    style.commas = 0.02 + 0.08 * Unit(rng);
    style.initialsQuote = Chance(rng, 0.6);
    style.greeting = static_cast<int>(rng() % 3);
    style.signOff = static_cast<int>(rng() % 5);
    style.tearLine = Chance(rng, 0.4);
    return style;
}

size_t BytesOf(const std::vector<std::string>& lines) {
    size_t bytes = 0;
    for (const auto& line : lines) bytes += line.size() + 1;
    return bytes;
}

// Writes the subjects and bodies of the text shape. A reply quotes runs of
// lines of the message before it in its conference, as readers quote the
// message answered (which in a packet lies close by).
class TextWriter {
public:
    TextWriter(int subjects, int conferences) : opened_(static_cast<size_t>(subjects), false) {
        for (int t = 0; t < subjects; ++t) subjects_.push_back(Subject(t));
        lastText_.resize(static_cast<size_t>(conferences));
    }

    // The subject of a message on topic: bare for the first, "Re: " after.
    std::string SubjectOf(int topic, bool* reply) {
        *reply = opened_[static_cast<size_t>(topic)];
        opened_[static_cast<size_t>(topic)] = true;
        const std::string& subject = subjects_[static_cast<size_t>(topic)];
        return *reply ? "Re: " + subject : subject;
    }

    // A body of exactly blocks - 1 body blocks (of 128 bytes): each line with
    // its end byte takes at most 80 bytes, the sign-off is cut to leave 80
    // bytes free, and text lines are added while 80 more and the sign-off
    // fit, so the body ends within the last 80 bytes of its last block.
    std::vector<std::string> Body(int blocks, std::mt19937& rng, int author, const std::string& from,
                                  const std::string& to, int conference, bool reply) {
        std::vector<std::string> lines;
        const size_t target = static_cast<size_t>(blocks - 1) * 128;
        if (target == 0) return lines;
        rng_ = &rng;
        style_ = StyleOf(author);
        reply_ = reply;
        quoteShare_ = 0.1 + 0.3 * Unit(rng);
        quotePrefix_ = style_.initialsQuote ? " " + Initials(to) + "> " : "> ";
        quoted_ = &lastText_[static_cast<size_t>(conference)];
        quoteAt_ = 0;
        pending_.clear();
        ownText_.clear();

        const std::string toFirst = TitleCase(to.substr(0, to.find(' ')));
        if (style_.greeting == 1) {
            pending_.push_back((to == "ALL" ? "Hello All" : "Hi " + toFirst) + ",");
            pending_.push_back("");
        } else if (style_.greeting == 2 && reply) {
            pending_.push_back("In a message to " + TitleCase(from) + ", " + TitleCase(to) + " wrote:");
            pending_.push_back("");
        }
        std::vector<std::string> signOff = SignOff(from);
        while (!signOff.empty() && BytesOf(signOff) + 80 > target) signOff.pop_back();
        const size_t reserve = BytesOf(signOff);
        size_t used = 0;
        while (used + reserve + 80 < target) {
            if (pending_.empty()) Refill();
            used += pending_.front().size() + 1;
            lines.push_back(std::move(pending_.front()));
            pending_.pop_front();
        }
        for (auto& line : signOff) lines.push_back(std::move(line));
        *quoted_ = std::move(ownText_);
        return lines;
    }

private:
    std::string Sentence() {
        std::mt19937& rng = *rng_;
        std::string text;
        const int words = 2 + static_cast<int>(std::min(30.0, -std::log(1.0 - Unit(rng)) * 10.0));
        for (int w = 0; w < words; ++w) {
            std::string word;
            if (Chance(rng, 0.015))
                word = Number(rng);
            else if (Chance(rng, 0.012))
                word = Pick(kProperWords, rng);
            else
                word = vocabulary_.Draw(rng);
            if (w == 0) word = Capitalised(word);
            if (!text.empty()) text += ' ';
            text += word;
            if (w + 1 < words && Chance(rng, style_.commas)) text += ',';
        }
        const double end = Unit(rng);
        text += end < 0.78 ? "." : end < 0.88 ? "?" : end < 0.95 ? "!" : end < 0.98 ? "..." : ":";
        if (Chance(rng, 0.03)) text = "(" + text + ")";
        return text;
    }

    // New sentences wrapped at the writer's width.
    void Paragraph() {
        std::string line;
        const int sentences = 1 + static_cast<int>((*rng_)() % 5);
        const std::string stop = style_.twoSpaces ? "  " : " ";
        auto flush = [&] {
            ownText_.push_back(line);
            pending_.push_back(std::move(line));
            line.clear();
        };
        for (int s = 0; s < sentences; ++s) {
            const std::string text = Sentence();
            for (size_t at = 0; at < text.size();) {
                size_t end = text.find(' ', at);
                if (end == std::string::npos) end = text.size();
                const std::string word = text.substr(at, end - at);
                at = end + 1;
                std::string space = line.empty() ? "" : line.back() == '.' ? stop : " ";
                if (!space.empty() && line.size() + space.size() + word.size() > style_.width) {
                    flush();
                    space.clear();
                }
                line += space;
                line += word.substr(0, kLongestLine - line.size());
            }
        }
        if (!line.empty()) flush();
    }

    // The next run of lines of the message answered, behind the quote prefix
    // (cut where the prefix pushes them past the longest line): a reply
    // answers it point by point, in order, skipping some.
    void Quote() {
        const std::vector<std::string>& source = *quoted_;
        quoteAt_ = std::min(source.size() - 1, quoteAt_ + (*rng_)() % 4);
        const size_t end = std::min(source.size(), quoteAt_ + 1 + (*rng_)() % 6);
        for (; quoteAt_ < end; ++quoteAt_) pending_.push_back((quotePrefix_ + source[quoteAt_]).substr(0, kLongestLine));
    }

    void Refill() {
        if (reply_ && quoteAt_ < quoted_->size() && Chance(*rng_, quoteShare_))
            Quote();
        else
            Paragraph();
        if (Chance(*rng_, 0.85)) pending_.push_back("");
    }

    std::vector<std::string> SignOff(const std::string& from) {
        std::vector<std::string> lines;
        const std::string name = TitleCase(from);
        const std::string first = name.substr(0, name.find(' '));
        switch (style_.signOff) {
            case 0: break;
            case 1: lines = {"", first}; break;
            case 2: lines = {"", "Regards,", name}; break;
            case 3: lines = {"", "-- ", name}; break;
            default: lines = {"", "Thanks, " + first}; break;
        }
        if (Chance(*rng_, 0.55)) {
            lines.push_back("");
            lines.push_back(std::string("... ") + Pick(kTaglines, *rng_));
        }
        if (style_.tearLine) lines.push_back("--- Larkpost sample");
        return lines;
    }

    std::string Subject(int topic) const {
        std::mt19937 rng(static_cast<uint32_t>(topic) * 2654435761u + 17u);
        for (;;) {
            std::string subject = Pick(kSubjectForms, rng);
            std::string b = vocabulary_.Topical(rng);
            if (Chance(rng, 0.1)) b = Number(rng);
            for (const std::string& word : {Capitalised(vocabulary_.Topical(rng)), b}) {
                const size_t at = subject.find("%s");
                if (at != std::string::npos) subject.replace(at, 2, word);
            }
            // Room for "Re: " in the 25-byte field.
            if (subject.size() <= 21) return subject;
        }
    }

    Vocabulary vocabulary_;
    std::vector<std::string> subjects_;
    std::vector<bool> opened_;
    // By conference, the text lines of its last message.
    std::vector<std::vector<std::string>> lastText_;

    // The message being written.
    std::mt19937* rng_ = nullptr;
    Style style_;
    bool reply_ = false;
    double quoteShare_ = 0;
    std::string quotePrefix_;
    std::vector<std::string>* quoted_ = nullptr;
    size_t quoteAt_ = 0;  // in *quoted_
    std::vector<std::string> ownText_;
    std::deque<std::string> pending_;
};

}  // namespace

SampleConfig SampleConfigFor(SampleShape shape) {
    SampleConfig config;
    config.shape = shape;
    if (shape == SampleShape::kText) {
        config.names = 150;
        config.subjects = 1500;
    }
    return config;
}

bool WriteSamplePacket(const std::string& directory, const SampleConfig& config, SampleSummary* summary) {
    std::mt19937 rng(config.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    SampleSummary counts;
    std::optional<TextWriter> text;
    if (config.shape == SampleShape::kText) text.emplace(config.subjects, config.conferences);
    std::FILE* file = std::fopen((directory + "/MESSAGES.DAT").c_str(), "wb");
    if (!file) return false;
    std::string banner = Field("Produced by Larkpost's sample packet maker", 128);
    bool ok = std::fwrite(banner.data(), 1, banner.size(), file) == banner.size();
    counts.bytes = static_cast<int64_t>(banner.size());
    int conference = 0;
    for (int i = 0; i < config.messages && ok; ++i) {
        TestMessage m;
        if (rng() % 8 == 0) conference = static_cast<int>(rng() % config.conferences);
        m.conference = static_cast<uint16_t>(conference);
        m.num = std::to_string(1000 + i);
        const int author = static_cast<int>(rng() % config.names);
        m.from = NameNumber(author);
        double kind = unit(rng);
        if (kind < 0.03) {
            m.to = config.userName;
            ++counts.personal;
        } else if (kind < 0.23) {
            m.to = "ALL";
            ++counts.toAll;
        } else {
            m.to = NameNumber(static_cast<int>(rng() % config.names));
        }
        int topic = static_cast<int>(rng() % config.subjects);
        int blocks = 0;
        if (text) {
            bool reply = false;
            m.subj = text->SubjectOf(topic, &reply);
            blocks = 1 + static_cast<int>(39 * std::pow(unit(rng), 2.5));
            m.lines = text->Body(blocks, rng, author, m.from, m.to, conference, reply);
        } else {
            m.subj = "Re: " + std::string(kWords[topic % std::size(kWords)]) + " #" + std::to_string(topic);
            blocks = 1 + static_cast<int>(39 * std::pow(unit(rng), 2.5));
            m.lines = BodyLines(blocks, rng);
        }
        std::string bytes = MessageBytes(m);
        ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        counts.bytes += static_cast<int64_t>(bytes.size());
        ++counts.messages;
    }
    ok = std::fclose(file) == 0 && ok;

    TestControl control;
    control.userName = config.userName;
    control.messages = std::to_string(config.messages);
    control.conferences.clear();
    for (int c = 0; c < config.conferences; ++c)
        control.conferences.push_back({std::to_string(c), c == 0 ? "Main Board" : "Echo " + std::to_string(c)});
    std::string controlText = ControlDat(control);
    std::FILE* cf = std::fopen((directory + "/control.dat").c_str(), "wb");
    if (!cf) return false;
    ok = std::fwrite(controlText.data(), 1, controlText.size(), cf) == controlText.size() && ok;
    ok = std::fclose(cf) == 0 && ok;
    if (summary) *summary = counts;
    return ok;
}

}  // namespace lp::test
