/*
 * Serves the pictures and icons built into the program from Qt resources. Each public function
 * registers the resources before its first lookup. JPEG pictures are decoded once into a map kept
 * until exit, while icons are built anew at each call. A missing picture raises EPictureError, a
 * missing unit icon just yields a null one.
 */
#include "ui/pictures.h"

#include <QFile>
#include <map>

#include "ui/jpeg_decode.h"

// The resources live in a static library, so they are registered by hand before first use.
static void RegisterPictureResources() {
  static const bool registered = [] {
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside klvr.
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

const QImage& Picture(const QString& name) {
  static std::map<QString, QImage> decoded;
  auto found = decoded.find(name);
  if (found == decoded.end()) {
    // A failed decode throws before anything is stored. Map nodes never move, so references
    // returned earlier stay valid.
    found = decoded.emplace(name, DecodeJpeg(ResourceBytes(":/pictures/" + name + ".jpg"))).first;
  }
  return found->second;
}

QIcon UnitIcon(std::string_view key) {
  RegisterPictureResources();
  const QString path = ":/icons/" + IconFileName(key);
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

QIcon ProgramIcon() {
  RegisterPictureResources();
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) icon.addFile(QString(":/app/klvr-ie-%1.png").arg(size));
  return icon;
}

}  // namespace klvr
