#include "ui/qt/pictures.h"

#include <QFile>
#include <map>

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

// "AKindjal infantry" is stored as "akindjal-infantry.png".
QString IconFileName(std::string_view key) {
  return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())).toLower().replace(' ', '-') + ".png";
}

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
  const QString path = ":/icons/" + IconFileName(key);
  if (!QFile::exists(path)) return {};
  // Qt looks for the twin only at the pixel ratio the application has when the icon is made; added
  // here, it serves any screen the window moves to.
  QIcon icon(path);
  icon.addFile(QString(path).replace(".png", "@2x.png"));
  return icon;
}

QIcon ProgramIcon() {
  RegisterPictureResources();
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) icon.addFile(QString(":/app/klvr-ie-%1.png").arg(size));
  return icon;
}

}  // namespace klvr
