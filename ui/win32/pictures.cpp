/*
 * Finds pictures by name among the program's resources, decodes them through the Windows Imaging
 * Component and draws them with their transparency at the size asked for. Picture and UnitIcon go
 * through one cache, which links a picture to its twin when it is first found; DrawPicture chooses
 * between the two, has the chosen one decoded and keeps a scaled copy for each size drawn. Reading
 * a size or pixels needs COM, so a TComApartment has to be alive by then. The cache and the
 * imaging factory are shared without a lock, which ties this code to one thread.
 */
#include "ui/win32/pictures.h"

#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "editor/house_pages.h"
#include "ui/win32/picture_scaling.h"
#include "ui/win32/wide_text.h"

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
  // A copy would release the same interface a second time, as nothing here adds a reference.
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  // For calls that hand back an interface. It does not release a pointer already held, so it is
  // meant for an empty TComPtr.
  T** Out() { return &pointer_; }
  T* operator->() const { return pointer_; }
  T* Get() const { return pointer_; }

 private:
  T* pointer_ = nullptr;
};

void Check(HRESULT result, std::string_view name) {
  if (FAILED(result)) throw EPictureError("The picture " + std::string(name) + " cannot be decoded");
}

// A picture's twin of twice its size, as the pictures' folders name it.
std::string DoubleName(std::string_view name) { return std::string(name) + "@2x"; }

// The resource's bytes, or nothing when the program lacks it. A picture's resource bears its name:
// "banner-atreides", its twin "banner-atreides@2x".
std::optional<std::string_view> ResourceBytes(std::string_view name) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC resource = ::FindResourceW(module, AnsiToWide(name).c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (resource == nullptr) return std::nullopt;
  HGLOBAL loaded = ::LoadResource(module, resource);
  const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (bytes == nullptr) return std::nullopt;
  // The view points straight into the program's own image, which stays mapped while it runs, so
  // the bytes are neither copied nor freed.
  return std::string_view(static_cast<const char*>(bytes), ::SizeofResource(module, resource));
}

}  // namespace

// The resource's bytes, decoded when first asked for.
class TPicture {
 public:
  struct TDecoded {
    // Null in a picture whose decoding failed.
    HBITMAP Bitmap = nullptr;
    int Width = 0;
    int Height = 0;
  };
  TPicture(std::string name, std::string_view bytes) : name_(std::move(name)), bytes_(bytes) {}
  ~TPicture() {
    if (decoded_ && decoded_->Bitmap != nullptr) ::DeleteObject(decoded_->Bitmap);
  }
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  const TDecoded& Decoded() const;
  // The size from the picture's header, without decoding its pixels.
  std::pair<int, int> Size() const;

  // The twin of twice the size, or null without one. The cache owns it, not this picture.
  const TPicture* Double = nullptr;

 private:
  std::string name_;
  std::string_view bytes_;
  // Mutable, so that pictures handed out as const can still be decoded or measured at first use.
  mutable std::optional<TDecoded> decoded_;
  mutable std::optional<std::pair<int, int>> size_;
};

namespace {

// Rows of 32-bit pixels need no padding, so the pixels form one unbroken run; Decode and
// ScaledBitmap rely on this when they fill it. The memory behind pixels belongs to the bitmap and
// goes with it.
HBITMAP NewBitmap(int width, int height, void** pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, pixels, nullptr, 0);
}

// One imaging factory for every picture, made at the first: Wine makes each one slowly. The apartment
// releases it as COM ends.
IWICImagingFactory*& SharedFactory() {
  static IWICImagingFactory* factory = nullptr;
  return factory;
}

IWICImagingFactory* ImagingFactory(std::string_view name) {
  IWICImagingFactory*& factory = SharedFactory();
  // A reference, so that the new factory lands in the shared pointer. After a failure that pointer
  // is null, and the next picture tries again.
  if (factory == nullptr) {
    Check(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                             reinterpret_cast<void**>(&factory)),
          name);
  }
  return factory;
}

// The picture's first frame, read from its bytes: its header, and its pixels when they are asked for.
void ReadFrame(IWICImagingFactory* factory, std::string_view bytes, std::string_view name,
               TComPtr<IWICStream>& stream, TComPtr<IWICBitmapDecoder>& decoder, TComPtr<IWICBitmapFrameDecode>& frame) {
  Check(factory->CreateStream(stream.Out()), name);
  // The stream reads the bytes in place, so they must outlive it; resource bytes do.
  Check(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                     static_cast<DWORD>(bytes.size())),
        name);
  Check(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Out()), name);
  Check(decoder->GetFrame(0, frame.Out()), name);
}

TPicture::TDecoded Decode(std::string_view bytes, std::string_view name) {
  IWICImagingFactory* factory = ImagingFactory(name);
  TComPtr<IWICStream> stream;
  TComPtr<IWICBitmapDecoder> decoder;
  TComPtr<IWICBitmapFrameDecode> frame;
  ReadFrame(factory, bytes, name, stream, decoder, frame);
  TComPtr<IWICFormatConverter> converter;
  Check(factory->CreateFormatConverter(converter.Out()), name);
  // Premultiplied alpha is what AlphaBlend expects, and it lets ScalePixels average neighbours
  // without the colour of transparent pixels bleeding in.
  Check(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                              WICBitmapPaletteTypeCustom),
        name);
  UINT width = 0;
  UINT height = 0;
  Check(converter->GetSize(&width, &height), name);

  void* pixels = nullptr;
  HBITMAP bitmap = NewBitmap(static_cast<int>(width), static_cast<int>(height), &pixels);
  if (bitmap == nullptr) throw EPictureError("The picture " + std::string(name) + " cannot be decoded");
  const UINT stride = width * 4;
  const HRESULT copied = converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(pixels));
  // The bare handle has no owner yet, so it is deleted before Check throws.
  if (FAILED(copied)) {
    ::DeleteObject(bitmap);
    Check(copied, name);
  }
  return {bitmap, static_cast<int>(width), static_cast<int>(height)};
}

std::pair<int, int> HeaderSize(std::string_view bytes, std::string_view name) {
  TComPtr<IWICStream> stream;
  TComPtr<IWICBitmapDecoder> decoder;
  TComPtr<IWICBitmapFrameDecode> frame;
  ReadFrame(ImagingFactory(name), bytes, name, stream, decoder, frame);
  UINT width = 0;
  UINT height = 0;
  Check(frame->GetSize(&width, &height), name);
  return {static_cast<int>(width), static_cast<int>(height)};
}

// The picture's pixels at another size, as a bitmap of its own.
HBITMAP ScaledBitmap(const TPicture::TDecoded& picture, int width, int height) {
  DIBSECTION section{};
  // GetObject fills a whole DIBSECTION only for a bitmap made by CreateDIBSection; any other would
  // give no pixels to read.
  if (::GetObjectW(picture.Bitmap, sizeof section, &section) != sizeof section || section.dsBm.bmBits == nullptr) {
    throw EPictureError("A picture cannot be scaled");
  }
  const auto* first = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
  const TPixels source{picture.Width, picture.Height,
                       std::vector<std::uint32_t>(first, first + static_cast<std::size_t>(picture.Width) *
                                                                     static_cast<std::size_t>(picture.Height))};
  const TPixels scaled = ScalePixels(source, width, height);
  void* pixels = nullptr;
  HBITMAP bitmap = NewBitmap(width, height, &pixels);
  if (bitmap == nullptr) throw EPictureError("A picture cannot be scaled");
  std::copy(scaled.Bgra.begin(), scaled.Bgra.end(), static_cast<std::uint32_t*>(pixels));
  return bitmap;
}

// The pictures by name, with their twins, and the sizes they were scaled to; released at the end of
// the program.
class TPictureCache {
 public:
  ~TPictureCache() {
    // Only the scaled copies: each TPicture deletes its own bitmap.
    for (auto& [size, bitmap] : scaled_) ::DeleteObject(bitmap);
  }
  const TPicture* Find(std::string_view name) {
    auto found = pictures_.find(name);
    if (found != pictures_.end()) return found->second.get();
    const std::optional<std::string_view> bytes = ResourceBytes(name);
    // A missing name is not remembered, so it is looked up again at each call.
    if (!bytes) return nullptr;
    auto picture = std::make_unique<TPicture>(std::string(name), *bytes);
    if (const std::optional<std::string_view> twin = ResourceBytes(DoubleName(name))) {
      // If the twin was already asked for by its own name, emplace keeps that entry and returns
      // it, so Double points at the one cached picture either way.
      picture->Double =
          pictures_.emplace(DoubleName(name), std::make_unique<TPicture>(DoubleName(name), *twin)).first->second.get();
    }
    return pictures_.emplace(std::string(name), std::move(picture)).first->second.get();
  }
  HBITMAP Scaled(const TPicture::TDecoded& picture, int width, int height) {
    // Pictures are never taken out of the cache, so a bitmap's handle keeps identifying the same
    // picture.
    const auto key = std::make_tuple(picture.Bitmap, width, height);
    auto found = scaled_.find(key);
    if (found == scaled_.end()) found = scaled_.emplace(key, ScaledBitmap(picture, width, height)).first;
    return found->second;
  }

 private:
  std::map<std::string, std::unique_ptr<TPicture>, std::less<>> pictures_;
  std::map<std::tuple<HBITMAP, int, int>, HBITMAP> scaled_;
};

TPictureCache& Cache() {
  static TPictureCache cache;
  return cache;
}

}  // namespace

// A picture that cannot be decoded is reported where it is first drawn, and then left empty: each
// paint would report it again.
const TPicture::TDecoded& TPicture::Decoded() const {
  if (!decoded_) {
    // The empty entry goes in first: if Decode throws, it stays, and later calls return a null
    // Bitmap, which DrawPicture skips.
    decoded_.emplace();
    decoded_ = Decode(bytes_, name_);
  }
  return *decoded_;
}

std::pair<int, int> TPicture::Size() const {
  if (decoded_) return {decoded_->Width, decoded_->Height};
  if (!size_) {
    size_.emplace();  // reported once, as a decoding is
    size_ = HeaderSize(bytes_, name_);
  }
  return *size_;
}

const TPicture& Picture(std::string_view name) {
  const TPicture* picture = Cache().Find(name);
  if (picture == nullptr) throw EPictureError("The program lacks its picture " + std::string(name));
  return *picture;
}

const TPicture* UnitIcon(std::string_view key) {
  const std::optional<std::string_view> name = UnitIconName(key);
  // Unlike Picture, a key without an icon or a resource gives null and no error.
  return name ? Cache().Find(*name) : nullptr;
}

void DrawPicture(HDC target, const TPicture& picture, const RECT& place) {
  const int width = place.right - place.left;
  const int height = place.bottom - place.top;
  if (width < 1 || height < 1) return;
  // The twin serves from one and a half times the picture's width, in whole numbers: for a picture
  // 100 wide, 150 gives 300 >= 300 and takes it, 149 gives 298 and does not. Size reads just the
  // header, so the smaller picture need not be decoded when the twin is drawn.
  const bool twin = picture.Double != nullptr && 2 * width >= 3 * picture.Size().first;
  const TPicture::TDecoded& source = (twin ? *picture.Double : picture).Decoded();
  if (source.Bitmap == nullptr) return;
  const bool sameSize = width == source.Width && height == source.Height;
  HDC sourceDc = ::CreateCompatibleDC(target);
  // The bitmap selected already has the target's size, so AlphaBlend never has to stretch it.
  HGDIOBJ previous = ::SelectObject(sourceDc, sameSize ? source.Bitmap : Cache().Scaled(source, width, height));
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::AlphaBlend(target, place.left, place.top, width, height, sourceDc, 0, 0, width, height, blend);
  ::SelectObject(sourceDc, previous);
  ::DeleteDC(sourceDc);
}

TComApartment::TComApartment() {
  // When this throws, the destructor does not run, so CoUninitialize is called only after a
  // successful start.
  if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) throw EPictureError("Unable to start COM");
}

TComApartment::~TComApartment() {
  // The factory must go before COM ends. Clearing the pointer lets a later apartment make a new
  // one.
  if (IWICImagingFactory*& factory = SharedFactory(); factory != nullptr) {
    factory->Release();
    factory = nullptr;
  }
  ::CoUninitialize();
}

}  // namespace klvr::win32
