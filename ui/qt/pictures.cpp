#include "ui/qt/pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <map>
#include <optional>
#include <utility>

#include "editor/house_pages.h"
#include "ui/qt/jpeg_decode.h"

// The resources live in a static library, so they are registered by hand before first use.
static void RegisterPictureResources() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(pictures);
    return true;
  }();
  (void)registered;
}

namespace klvr {
namespace {

QByteArray ResourceBytes(const QString& path) {
  RegisterPictureResources();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw EPictureError("The program lacks its picture " + path.toStdString());
  return file.readAll();
}

// An icon whose files are read only when it is first drawn: a window shows few of its unit icons at a
// time, and reading them all would slow the start.
class TIconFilesEngine : public QIconEngine {
 public:
  explicit TIconFilesEngine(QStringList files) : files_(std::move(files)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Loaded().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Loaded().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Loaded().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Loaded().availableSizes(mode, state);
  }
  QIconEngine* clone() const override { return new TIconFilesEngine(files_); }

 private:
  const QIcon& Loaded() {
    if (!loaded_) {
      loaded_.emplace();
      for (const QString& file : files_) loaded_->addFile(file);
    }
    return *loaded_;
  }

  QStringList files_;
  std::optional<QIcon> loaded_;
};

}  // namespace

const QImage& Picture(const QString& name, qreal devicePixelRatio) {
  static std::map<QString, QImage> decoded;
  const bool twice = devicePixelRatio >= 1.5;
  const QString file = twice ? name + "@2x" : name;
  auto found = decoded.find(file);
  if (found == decoded.end()) {
    QImage image = DecodeJpeg(ResourceBytes(":/pictures/" + file + ".jpg"));
    image.setDevicePixelRatio(twice ? 2 : 1);
    found = decoded.emplace(file, std::move(image)).first;
  }
  return found->second;
}

QIcon UnitIcon(std::string_view key) {
  RegisterPictureResources();
  const std::optional<std::string_view> name = UnitIconName(key);
  if (!name) return {};
  const QString path = ":/icons/" + QString::fromLatin1(name->data(), static_cast<qsizetype>(name->size())) + ".png";
  // Qt looks for the twin only at the pixel ratio the application has when the icon is made; added
  // here, it serves any screen the window moves to.
  return QIcon(new TIconFilesEngine({path, QString(path).replace(".png", "@2x.png")}));
}

QIcon ProgramIcon() {
  RegisterPictureResources();
  QStringList files;
  // The build puts each size of the icon into this folder.
  for (const QFileInfo& file : QDir(":/app").entryInfoList(QDir::Files)) files.append(file.filePath());
  return QIcon(new TIconFilesEngine(std::move(files)));
}

}  // namespace klvr
