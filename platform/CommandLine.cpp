/*
 * Splits a command line into words in a single left-to-right scan. SplitCommandLine runs a
 * WordSplitter, whose Split looks at the character at pos_ and hands quotes and backslashes to the
 * matching Take method, which moves pos_ past what it consumed. Pieces gather in word_ until an
 * unquoted blank or the end of the text closes the word, so a"b c"d is the one word ab cd.
 */
#include "CommandLine.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool EscapableInDoubleQuotes(char c)
{
    return c == '"' || c == '\\' || c == '$' || c == '`';
}

class WordSplitter {
public:
    // Only a reference is held, so the text must outlive the splitter.
    explicit WordSplitter(const std::string& text) : text_(text) {}

    std::optional<std::vector<CommandWord>> Split()
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (IsBlank(c)) {
                EndWord();
                ++pos_;
            } else if (c == '\'') {
                if (!TakeSingleQuoted())
                    return std::nullopt;
            } else if (c == '"') {
                if (!TakeDoubleQuoted())
                    return std::nullopt;
            } else if (c == '\\') {
                TakeEscaped();
            } else {
                Append(c);
                ++pos_;
            }
        }
        EndWord();
        return words_;
    }

private:
    void Append(char c)
    {
        inWord_ = true;
        word_.Text += c;
    }

    void EndWord()
    {
        // inWord_, not the length of the text, decides whether there is a word: a run of blanks
        // adds nothing, while '' adds an empty word.
        if (inWord_)
            words_.push_back(word_);
        word_ = CommandWord{{}, true};
        inWord_ = false;
    }

    bool TakeSingleQuoted()
    {
        const std::size_t close = text_.find('\'', pos_ + 1);
        if (close == std::string::npos)
            return false;
        StartQuotedPart();
        word_.Text.append(text_, pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        return true;
    }

    bool TakeDoubleQuoted()
    {
        StartQuotedPart();
        for (++pos_; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            // Looking past the backslash here keeps an escaped quote from ending the part. Before
            // other characters the backslash itself is added, so \n stays two characters while \$
            // becomes $.
            if (c == '\\' && pos_ + 1 < text_.size() && EscapableInDoubleQuotes(text_[pos_ + 1]))
                ++pos_;
            word_.Text += text_[pos_];
        }
        return false;
    }

    // A backslash at the very end has nothing to escape and stays itself.
    void TakeEscaped()
    {
        StartQuotedPart();
        if (pos_ + 1 < text_.size())
            ++pos_;
        word_.Text += text_[pos_];
        ++pos_;
    }

    // Even an empty quoted part ("") makes a word.
    void StartQuotedPart()
    {
        inWord_ = true;
        word_.Plain = false;
    }

    const std::string& text_;
    std::size_t pos_ = 0;
    std::vector<CommandWord> words_;
    CommandWord word_{{}, true};
    bool inWord_ = false;
};

}  // namespace

std::optional<std::vector<CommandWord>> SplitCommandLine(const std::string& commandLine)
{
    return WordSplitter(commandLine).Split();
}
