#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/InputEvent.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Graphic;
class Text;

// A one-line text entry (the nickname). A press focuses it and selects all of its text; while focused
// it takes the frame's typed text and editing keys from the EventSystem, in the order they came:
// typing replaces the selection, Backspace and Delete remove the selection or one character,
// Left/Right/Home/End move the caret (with Shift they extend the selection), Ctrl+A selects all.
// Enter, Escape or a press anywhere else ends editing, keeping the text, and calls onEndEdit.
//
// Lengths, the character limit and caret positions count characters (UTF-8 code points). The field
// mirrors its text into its text component and enables the placeholder exactly while the text is
// empty. Disabling the field drops the focus without calling onEndEdit (a panel being torn down should
// not write settings).
class InputField : public Selectable {
 public:
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Replaces the text (cut to the character limit); invalid UTF-8 is logged and its bad bytes dropped.
  void setText(const std::string& t);
  void setTextWithoutNotify(const std::string& t);
  // 0 means no limit. Lowering it cuts the current text.
  int characterLimit() const { return limit_; }
  void setCharacterLimit(int limit);

  Text* textComponent() const { return textComponent_.get(); }
  void setTextComponent(Text* t);
  Graphic* placeholder() const { return placeholder_.get(); }
  void setPlaceholder(Graphic* g);

  bool isFocused() const { return focused_; }
  // Focuses the field (selecting all); false when it is not interactable.
  bool activate();
  // Ends editing: drops the focus and calls onEndEdit with the text, if it was focused.
  void deactivate();

  // Caret and selection, in characters. The selection runs between the anchor and the caret; when they
  // are equal nothing is selected and the caret sits at that position.
  int caretPosition() const { return caret_; }
  int selectionAnchor() const { return anchor_; }
  int selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  int selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  bool hasSelection() const { return caret_ != anchor_; }
  std::string selectedText() const;
  void setCaretPosition(int position);
  void selectAll();

  // One key or text event while focused (the EventSystem calls this).
  void handleEvent(const InputEvent& e);

  void onPointerDown(PointerEventData& e) override;
  void awake() override;
  void onDisable() override;

 private:
  void assign(std::u32string chars, bool notify);
  void insert(const std::u32string& typed);
  void eraseSelection(std::u32string& chars);
  void refreshVisuals();
  int length() const;

  std::string text_;
  int limit_ = 0;
  Handle<Text> textComponent_;
  Handle<Graphic> placeholder_;
  bool focused_ = false;
  int caret_ = 0;
  int anchor_ = 0;
};

}  // namespace engine::ui
