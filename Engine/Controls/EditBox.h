// A one-line (or multi-line) text field over a scale-9 background.
//
// Headless: there is no keyboard. A tap (touch up inside) or beginEditing() starts editing (the
// delegate hears began); typeText() stands for the keyboard replacing the whole text (it is cut to the
// maximum length and the delegate hears the change); pressReturn() ends editing (ended, then return).
// setText() from code does not call the delegate and is not cut. Lengths count characters (UTF-8 code
// points), not bytes.
// GL thread only.
#pragma once

#include <string>

#include "Engine/Controls/ControlButton.h"

namespace engine {

class EditBox;
class Label;
class Scale9Sprite;

enum class EditBoxInputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
enum class EditBoxInputFlag {
    None,
    Password,
    Sensitive,
    InitialCapsWord,
    InitialCapsSentence,
    InitialCapsAllCharacters
};
enum class KeyboardReturnType { Default, Done, Send, Search, Go };

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) {}
    virtual void editBoxEditingDidEnd(EditBox* box) {}
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {}
    virtual void editBoxReturn(EditBox* box) = 0;
};

class EditBox : public ControlButton {
public:
    // The background is retained (null gives a box without one).
    static EditBox* create(const Size& size, Scale9Sprite* normalBackground,
                           Scale9Sprite* pressedBackground = nullptr,
                           Scale9Sprite* disabledBackground = nullptr);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }

    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName);
    void setFontSize(float fontSize);
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    void setFontColor(const Color3B& color);
    const Color3B& getFontColor() const { return fontColor_; }
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    void setPlaceholderFontColor(const Color3B& color);
    const Color3B& getPlaceholderFontColor() const { return placeholderColor_; }

    // 0 or less means no limit.
    void setMaxLength(int length) { maxLength_ = length; }
    int getMaxLength() const { return maxLength_; }
    void setInputMode(EditBoxInputMode mode) { inputMode_ = mode; }
    EditBoxInputMode getInputMode() const { return inputMode_; }
    void setInputFlag(EditBoxInputFlag flag);
    EditBoxInputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }

    // Not retained.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    // The label that shows the text (bullets for a password) or the placeholder.
    Label* getTextLabel() const { return textLabel_; }
    // What the box shows now.
    const std::string& getDisplayedText() const;

    // Headless keyboard.
    void beginEditing();
    bool isEditing() const { return editing_; }
    void typeText(const std::string& text);
    void pressReturn();
    // Ends editing without the return key.
    void endEditing();

protected:
    EditBox() = default;
    bool initWithSize(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed, Scale9Sprite* disabled);
    void needsLayout() override;

private:
    void refreshLabel();

    std::string text_;
    std::string placeholder_;
    std::string fontName_ = "Helvetica";
    float fontSize_ = 20.0f;
    Color3B fontColor_{255, 255, 255};
    Color3B placeholderColor_{128, 128, 128};
    int maxLength_ = 0;
    EditBoxInputMode inputMode_ = EditBoxInputMode::Any;
    EditBoxInputFlag inputFlag_ = EditBoxInputFlag::None;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    Label* textLabel_ = nullptr;  // a child
    std::string displayed_;
    bool editing_ = false;
};

// Cuts UTF-8 text to at most maxCharacters code points (0 or less: unchanged).
std::string truncateUtf8(const std::string& text, int maxCharacters);
std::size_t utf8Length(const std::string& text);

}  // namespace engine
