/*
 * Copies UTF-16 text to and from the clipboard through global memory. Both functions hold the
 * clipboard open by a TOpenClipboard, whose destructor closes it on return or on an exception.
 */
#include "ui/win32/clipboard.h"

#include <cstring>
#include <stdexcept>

namespace klvr::win32 {
namespace {

// The clipboard open for the time of one copy or paste; another program may hold it for a moment.
class TOpenClipboard {
 public:
  explicit TOpenClipboard(HWND owner) {
    // Ten tries with 20 ms after each failure: about 200 ms before giving up.
    for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
      open_ = ::OpenClipboard(owner) != FALSE;
      if (!open_) ::Sleep(20);
    }
    // A throwing constructor runs no destructor, so CloseClipboard is called only after a
    // successful open.
    if (!open_) throw std::runtime_error("The clipboard is in use by another program");
  }
  ~TOpenClipboard() { ::CloseClipboard(); }
  TOpenClipboard(const TOpenClipboard&) = delete;
  TOpenClipboard& operator=(const TOpenClipboard&) = delete;

 private:
  bool open_ = false;
};

}  // namespace

void PutClipboardText(HWND owner, std::u16string_view text) {
  // Room for the closing zero too: "ab" takes (2 + 1) * 2 = 6 bytes.
  const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) throw std::runtime_error("Not enough memory for the clipboard");
  void* place = ::GlobalLock(memory);
  std::memcpy(place, text.data(), text.size() * sizeof(char16_t));
  static_cast<char16_t*>(place)[text.size()] = u'\0';
  ::GlobalUnlock(memory);
  const TOpenClipboard clipboard(owner);
  ::EmptyClipboard();
  // On success the memory belongs to Windows and must not be freed here.
  if (::SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
    ::GlobalFree(memory);
    throw std::runtime_error("Unable to put the cells on the clipboard");
  }
}

std::u16string ClipboardText(HWND owner) {
  // Stays open until the text is copied, as the memory read below is the clipboard's.
  const TOpenClipboard clipboard(owner);
  HANDLE memory = ::GetClipboardData(CF_UNICODETEXT);
  if (memory == nullptr) return {};
  const auto* text = static_cast<const char16_t*>(::GlobalLock(memory));
  if (text == nullptr) return {};
  // Bounded by the memory's size, should the text lack its terminating zero.
  const std::size_t room = ::GlobalSize(memory) / sizeof(char16_t);
  std::size_t length = 0;
  while (length < room && text[length] != u'\0') ++length;
  std::u16string copy(text, length);
  ::GlobalUnlock(memory);
  return copy;
}

}  // namespace klvr::win32
