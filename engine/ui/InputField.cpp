/*
 * Edits one line of text that is stored as UTF-8 but changed as decoded code points, so an edit
 * cannot split a character. Typing and erasing decode the text, change that copy, move the caret
 * and anchor to match, and hand the copy to assign(), which applies the limit, updates the visuals
 * and notifies. Focus is held both in focused_ and in the EventSystem, so activate(), deactivate()
 * and onDisable() update the two together.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/text/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
std::u32string decodeLogged(const std::string& t) {
  std::size_t bad = 0;
  std::u32string chars = Utf8::decode(t, &bad);
  if (bad > 0) Log::warning("InputField: dropped " + std::to_string(bad) + " malformed UTF-8 byte(s)");
  std::erase_if(chars, [](char32_t c) { return c < 0x20 || c == 0x7F; });
  return chars;
}
}  // namespace

int InputField::length() const {
  return static_cast<int>(Utf8::length(text_));
}

// The one place text_ is replaced. The cut comes before the clamp so that caret and anchor stay
// inside the new text: with a limit of 5, "abcdefg" becomes "abcde" and a caret at 7 moves to 5.
// Unchanged text raises no event.
void InputField::assign(std::u32string chars, bool notify) {
  if (limit_ > 0 && static_cast<int>(chars.size()) > limit_) chars.resize(static_cast<std::size_t>(limit_));
  std::string next = Utf8::encode(chars);
  const int n = static_cast<int>(chars.size());
  caret_ = std::clamp(caret_, 0, n);
  anchor_ = std::clamp(anchor_, 0, n);
  if (next == text_) {
    refreshVisuals();
    return;
  }
  text_ = std::move(next);
  refreshVisuals();
  // Listeners run last, when text, caret and visuals already agree.
  if (notify) onValueChanged.invoke(text_);
}

void InputField::setText(const std::string& t) {
  assign(decodeLogged(t), true);
}

void InputField::setTextWithoutNotify(const std::string& t) {
  assign(decodeLogged(t), false);
}

void InputField::setCharacterLimit(int limit) {
  limit_ = limit < 0 ? 0 : limit;
  assign(Utf8::decode(text_), true);
}

void InputField::setTextComponent(Text* t) {
  textComponent_ = Handle<Text>(t);
  refreshVisuals();
}

void InputField::setPlaceholder(Graphic* g) {
  placeholder_ = Handle<Graphic>(g);
  refreshVisuals();
}

void InputField::refreshVisuals() {
  if (Text* t = textComponent_.get()) t->setText(text_);
  if (Graphic* p = placeholder_.get()) p->setEnabled(text_.empty());
}

std::string InputField::selectedText() const {
  const std::u32string chars = Utf8::decode(text_);
  const auto a = static_cast<std::size_t>(std::clamp(selectionStart(), 0, static_cast<int>(chars.size())));
  const auto b = static_cast<std::size_t>(std::clamp(selectionEnd(), 0, static_cast<int>(chars.size())));
  return Utf8::encode(std::u32string_view(chars).substr(a, b - a));
}

void InputField::setCaretPosition(int p) {
  caret_ = anchor_ = std::clamp(p, 0, length());
}

void InputField::selectAll() {
  anchor_ = 0;
  caret_ = length();
}

bool InputField::activate() {
  if (!isInteractable()) return false;
  if (!focused_) {
    focused_ = true;
    selectAll();
    EventSystem::current().setFocus(this);
  }
  return true;
}

void InputField::deactivate() {
  if (!focused_) return;
  // Cleared first, so a nested deactivate() returns at once and onEndEdit is not raised twice.
  focused_ = false;
  anchor_ = caret_;
  if (EventSystem* es = EventSystem::find()) es->clearFocus(this);
  onEndEdit.invoke(text_);
}

void InputField::onPointerDown(PointerEventData& e) {
  Selectable::onPointerDown(e);
  activate();
}

void InputField::awake() {
  Selectable::awake();
  refreshVisuals();
}

void InputField::onDisable() {
  Selectable::onDisable();
  if (focused_) {
    focused_ = false;
    anchor_ = caret_;
    if (EventSystem* es = EventSystem::find()) es->clearFocus(this);
  }
}

// Works on the caller's decoded copy, which must still match text_ because the selection indexes
// into it. text_ itself changes only when the caller passes the copy to assign().
void InputField::eraseSelection(std::u32string& chars) {
  const int a = selectionStart(), b = selectionEnd();
  chars.erase(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
  caret_ = anchor_ = a;
}

// Erasing the selection first frees room under the limit: with a limit of 5 and "bc" selected in
// "abcde", typing "xyz" has room for 2 characters and gives "axyde" with the caret at 3.
void InputField::insert(const std::u32string& typed) {
  std::u32string chars = Utf8::decode(text_);
  eraseSelection(chars);
  std::size_t room = typed.size();
  if (limit_ > 0) {
    const int free = limit_ - static_cast<int>(chars.size());
    room = free > 0 ? std::min(room, static_cast<std::size_t>(free)) : 0;
  }
  chars.insert(static_cast<std::size_t>(caret_), typed.substr(0, room));
  caret_ = anchor_ = caret_ + static_cast<int>(room);
  assign(std::move(chars), true);
}

void InputField::handleEvent(const InputEvent& e) {
  if (!focused_) return;
  if (e.type == InputEvent::Type::Text) {
    if (!e.text.empty()) insert(Utf8::decode(e.text));
    return;
  }
  if (e.type != InputEvent::Type::KeyDown) return;
  const int n = length();
  auto moveCaret = [&](int to) {
    caret_ = std::clamp(to, 0, n);
    if (!e.modifiers.shift) anchor_ = caret_;
  };
  switch (e.key) {
    case Key::Return:
    case Key::KeypadEnter:
    case Key::Escape:
      deactivate();
      break;
    case Key::Backspace:
    case Key::Delete: {
      std::u32string chars = Utf8::decode(text_);
      if (hasSelection()) {
        eraseSelection(chars);
      } else if (e.key == Key::Backspace && caret_ > 0) {
        // With "abcd" and the caret at 2, Backspace removes index 1 and moves the caret to 1;
        // Delete removes index 2 and leaves the caret alone.
        chars.erase(static_cast<std::size_t>(caret_ - 1), 1);
        caret_ = anchor_ = caret_ - 1;
      } else if (e.key == Key::Delete && caret_ < n) {
        chars.erase(static_cast<std::size_t>(caret_), 1);
      } else {
        break;
      }
      assign(std::move(chars), true);
      break;
    }
    case Key::Left:
      // Without Shift, an arrow collapses the selection to its edge on that side instead of
      // stepping: with 2 to 5 selected, Left goes to 2 and Right to 5.
      if (hasSelection() && !e.modifiers.shift)
        caret_ = anchor_ = selectionStart();
      else
        moveCaret(caret_ - 1);
      break;
    case Key::Right:
      if (hasSelection() && !e.modifiers.shift)
        caret_ = anchor_ = selectionEnd();
      else
        moveCaret(caret_ + 1);
      break;
    case Key::Home:
      moveCaret(0);
      break;
    case Key::End:
      moveCaret(n);
      break;
    case Key::A:
      if (e.modifiers.control) selectAll();
      break;
    default:
      break;
  }
}

}  // namespace engine::ui
