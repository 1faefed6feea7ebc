// SPDX-License-Identifier: MIT
#include "CommandLine.h"

namespace {

// The shell's blanks; a carriage return is not one of them.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool EscapableInDoubleQuotes(char c)
{
    return c == '"' || c == '\\' || c == '$' || c == '`';
}

// Walks the text once with pos_. Each Take method starts on its opening character and, when it
// succeeds, leaves pos_ just past what it used, so Split can carry on from there. The text is held
// by reference and must outlive the splitter.
class WordSplitter {
public:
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
                StartWord();
                word_.Text += c;
                ++pos_;
            }
        }
        // The last word may have no blank after it to end it.
        EndWord();
        return words_;
    }

private:
    bool LineContinuesAt(std::size_t backslash) const
    {
        return backslash + 1 < text_.size() && text_[backslash + 1] == '\n';
    }

    // Begin is set by the first piece only, so a"b c"d is one word beginning at the a.
    void StartWord()
    {
        if (!inWord_)
            word_.Begin = pos_;
        inWord_ = true;
    }

    // In a run of blanks only the first finds a word open, so no empty words are added.
    void EndWord()
    {
        if (inWord_) {
            word_.End = pos_;
            words_.push_back(word_);
        }
        word_ = CommandWord{};
        inWord_ = false;
    }

    bool TakeSingleQuoted()
    {
        const std::size_t close = text_.find('\'', pos_ + 1);
        if (close == std::string::npos)
            return false;
        StartQuotedPart();
        // For 'a b' at offset 0 the closing quote is at 4, so 4 - 0 - 1 = 3 characters are taken.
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
            // The backslash is skipped here and the newline by the loop's own step, so neither
            // reaches Text.
            if (c == '\\' && LineContinuesAt(pos_)) {
                ++pos_;
                continue;
            }
            // Before other characters the backslash stays: \$ gives $ alone, \a gives both
            // characters.
            if (c == '\\' && pos_ + 1 < text_.size() && EscapableInDoubleQuotes(text_[pos_ + 1]))
                ++pos_;
            word_.Text += text_[pos_];
        }
        return false;
    }

    // A backslash before a newline joins the lines, as in the shell; one at
    // the very end has nothing to escape and stays itself.
    void TakeEscaped()
    {
        // Leaves before StartQuotedPart, so a joined line neither starts a word nor clears Plain.
        // Text may then be shorter than End - Begin.
        if (LineContinuesAt(pos_)) {
            pos_ += 2;
            return;
        }
        StartQuotedPart();
        if (pos_ + 1 < text_.size())
            ++pos_;
        word_.Text += text_[pos_];
        ++pos_;
    }

    // Even an empty quoted part ("") makes a word.
    void StartQuotedPart()
    {
        StartWord();
        // Holds for the whole word, however much of it is unquoted, until EndWord resets word_.
        word_.Plain = false;
    }

    const std::string& text_;
    std::size_t pos_ = 0;
    std::vector<CommandWord> words_;
    CommandWord word_;
    bool inWord_ = false;
};

}  // namespace

std::optional<std::vector<CommandWord>> SplitCommandLine(const std::string& commandLine)
{
    return WordSplitter(commandLine).Split();
}

std::vector<std::string> WordTexts(const std::vector<CommandWord>& words)
{
    std::vector<std::string> texts;
    texts.reserve(words.size());
    for (const CommandWord& word : words)
        texts.push_back(word.Text);
    return texts;
}
