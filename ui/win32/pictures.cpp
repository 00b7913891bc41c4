#include "ui/win32/pictures.h"

#include <wincodec.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>

namespace klvr::win32 {
namespace {

// A COM interface released when it goes.
template <class T>
class TComPtr {
 public:
  TComPtr() = default;
  ~TComPtr() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  T** Out() { return &pointer_; }
  T* operator->() const { return pointer_; }
  T* Get() const { return pointer_; }

 private:
  T* pointer_ = nullptr;
};

void Check(HRESULT result, std::string_view name) {
  if (FAILED(result)) throw EPictureError("The picture " + std::string(name) + " cannot be decoded");
}

// The resource of the picture "banner-atreides" is BANNER_ATREIDES.
std::wstring ResourceName(std::string_view name) {
  std::wstring wide;
  for (const char c : name) wide += c == '-' ? L'_' : static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(c)));
  return wide;
}

// The resource's bytes, or nothing when the program lacks it.
std::optional<std::string_view> ResourceBytes(std::string_view name) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC resource = ::FindResourceW(module, ResourceName(name).c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (resource == nullptr) return std::nullopt;
  HGLOBAL loaded = ::LoadResource(module, resource);
  const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (bytes == nullptr) return std::nullopt;
  return std::string_view(static_cast<const char*>(bytes), ::SizeofResource(module, resource));
}

TPicture Decode(std::string_view bytes, std::string_view name) {
  TComPtr<IWICImagingFactory> factory;
  Check(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           reinterpret_cast<void**>(factory.Out())),
        name);
  TComPtr<IWICStream> stream;
  Check(factory->CreateStream(stream.Out()), name);
  Check(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                     static_cast<DWORD>(bytes.size())),
        name);
  TComPtr<IWICBitmapDecoder> decoder;
  Check(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Out()), name);
  TComPtr<IWICBitmapFrameDecode> frame;
  Check(decoder->GetFrame(0, frame.Out()), name);
  TComPtr<IWICFormatConverter> converter;
  Check(factory->CreateFormatConverter(converter.Out()), name);
  Check(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                              WICBitmapPaletteTypeCustom),
        name);
  UINT width = 0;
  UINT height = 0;
  Check(converter->GetSize(&width, &height), name);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (bitmap == nullptr) throw EPictureError("The picture " + std::string(name) + " cannot be decoded");
  const UINT stride = width * 4;
  const HRESULT copied = converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(pixels));
  if (FAILED(copied)) {
    ::DeleteObject(bitmap);
    Check(copied, name);
  }
  return {bitmap, static_cast<int>(width), static_cast<int>(height)};
}

// Decoded pictures by name, released at the end of the program.
class TPictureCache {
 public:
  ~TPictureCache() {
    for (auto& [name, picture] : pictures_) ::DeleteObject(picture.Bitmap);
  }
  const TPicture* Find(std::string_view name) {
    auto found = pictures_.find(std::string(name));
    if (found != pictures_.end()) return &found->second;
    const std::optional<std::string_view> bytes = ResourceBytes(name);
    if (!bytes) return nullptr;
    return &pictures_.emplace(std::string(name), Decode(*bytes, name)).first->second;
  }

 private:
  std::map<std::string, TPicture, std::less<>> pictures_;
};

TPictureCache& Cache() {
  static TPictureCache cache;
  return cache;
}

}  // namespace

const TPicture& Picture(std::string_view name) {
  const TPicture* picture = Cache().Find(name);
  if (picture == nullptr) throw EPictureError("The program lacks its picture " + std::string(name));
  return *picture;
}

const TPicture* UnitIcon(std::string_view key) {
  std::string name;
  for (const char c : key) name += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Cache().Find(name);
}

void DrawPicture(HDC target, const TPicture& picture, const RECT& place) {
  HDC source = ::CreateCompatibleDC(target);
  HGDIOBJ previous = ::SelectObject(source, picture.Bitmap);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::AlphaBlend(target, place.left, place.top, place.right - place.left, place.bottom - place.top, source, 0, 0,
               picture.Width, picture.Height, blend);
  ::SelectObject(source, previous);
  ::DeleteDC(source);
}

TComApartment::TComApartment() {
  if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) throw EPictureError("Unable to start COM");
}

TComApartment::~TComApartment() { ::CoUninitialize(); }

}  // namespace klvr::win32
