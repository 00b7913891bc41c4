// The Windows-1252 text of the fields, the JPEG decoder and the pictures and icons built into the program.
#include <QFile>
#include <QIcon>
#include <QSet>
#include <QTest>

#include "editor/house_pages.h"
#include "editor/layout.h"
#include "rules/catalog.h"
#include "tests/ui/qt_test.h"
#include "ui/qt/jpeg_decode.h"
#include "ui/qt/pictures.h"
#include "ui/qt/windows1252.h"

namespace {

// Gives the message of the conversion error, or an empty string when the text converts. "Cost" is
// the field name that ToAnsi puts into the message.
std::string ErrorOf(const QString& text) {
  try {
    klvr::ToAnsi(text, "Cost");
  } catch (const klvr::EAnsiTextError& error) {
    return error.what();
  }
  return {};
}

}  // namespace

class TextAndPicturesTest : public klvr::test::TQtTest {
  Q_OBJECT

 private slots:
  // The pictures' resources are registered on first use; the tests below also read them directly.
  void initTestCase() { klvr::ProgramIcon(); }

  void EveryByteDecodesToItsOwnCharacterAndBack() {
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
    const QString text = klvr::FromAnsi(bytes);
    QCOMPARE(text.size(), 256);
    // 256 different characters mean that no two bytes share one; without that the way back could
    // not be exact.
    QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256);
    QCOMPARE(klvr::ToAnsi(text, "Cost"), bytes);
  }

  void CodePageCharacters_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("euro sign") << QByteArray("\x80") << QString::fromUtf8("\u20AC");
    // Windows-1252 assigns no character to these five bytes. They become the control characters of
    // the same number, so a file that holds them is written back unchanged.
    QTest::newRow("unassigned bytes") << QByteArray("\x81\x8D\x8F\x90\x9D") << QString::fromUtf8("\u0081\u008D\u008F\u0090\u009D");
    // The x also ends the escape \x93: a letter from a to f in its place would be read as a
    // further hex digit.
    QTest::newRow("quotes and dashes") << QByteArray("\x93x\x94\x96\x97") << QString::fromUtf8("\u201Cx\u201D\u2013\u2014");
    QTest::newRow("Latin-1 letters") << QByteArray("\xC4\xE9\xFF") << QString::fromUtf8("\u00C4\u00E9\u00FF");
  }
  void CodePageCharacters() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(klvr::FromAnsi(bytes.toStdString()), text);
    QCOMPARE(QByteArray::fromStdString(klvr::ToAnsi(text, "Cost")), bytes);
  }

  void CharactersOutsideTheCodePageAreNamedInTheError_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("character");
    QTest::newRow("Polish letter") << QString::fromUtf8("a\u0141b") << "U+0141";
    // The first two are beyond ASCII but in the code page, as bytes E9 and 80, so the error has to
    // pass over them and name the third.
    QTest::newRow("after code page letters") << QString::fromUtf8("\u00E9\u20AC\u0100") << "U+0100";
    // QString holds this character as two 16-bit units, a surrogate pair; the message must join
    // them into one number.
    QTest::newRow("beyond 16 bits") << QString::fromUtf8("x\U0001F600") << "U+1F600";
    // A question mark is a common substitute for what cannot be converted. Here it is real text,
    // and must not be taken for the failing character.
    QTest::newRow("question mark before it") << QString::fromUtf8("?\u4E2D") << "U+4E2D";
  }
  void CharactersOutsideTheCodePageAreNamedInTheError() {
    QFETCH(QString, text);
    QFETCH(QString, character);
    QCOMPARE(QString::fromStdString(ErrorOf(text)),
             "The Cost field holds the character " + character + ", which a rules file cannot store");
  }

  // Every picture the pages and the About box show, at the size the tables give it.
  void PicturesDecodeAtTheirSizes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    const auto add = [](std::string_view name, int width, int height) {
      // A string_view need not end in a NUL, so its length is passed along.
      const QString text = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
      // newRow copies the name, so the temporary byte array may go at the end of the statement.
      QTest::newRow(text.toLatin1().constData()) << text << QSize(width, height);
    };
    for (const klvr::THousePageRow& page : klvr::HousePages()) {
      add(page.Banner, page.BannerSize.Width, page.BannerSize.Height);
      for (const std::string_view emblem : page.Emblems) {
        add(emblem, klvr::design::kEmblemSize, klvr::design::kEmblemSize);
      }
    }
    add("about", klvr::design::kAboutBanner.Width, klvr::design::kAboutBanner.Height);
  }
  void PicturesDecodeAtTheirSizes() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage& picture = klvr::Picture(name);
    QCOMPARE(picture.size(), size);
    // Compares addresses, not pixels: a second call must return the very same image.
    QCOMPARE(&klvr::Picture(name), &picture);  // decoded once
    // Screens of a higher pixel ratio get the double-size twin, shown at the same size.
    for (const qreal ratio : {1.5, 2.0, 3.0}) {
      const QImage& twin = klvr::Picture(name, ratio);
      // The twin has double the pixels at 1.5 and 3.0 as well. It carries a pixel ratio of 2, so a
      // 100 x 50 picture comes as 200 x 100 pixels and is still laid out as 100 x 50.
      QCOMPARE(twin.size(), size * 2);
      QCOMPARE(twin.deviceIndependentSize(), QSizeF(size));
    }
    // 1.25 still gets the plain picture, so the change to the twin lies above 1.25 and no higher
    // than 1.5. The address also shows that loading the twin left the first image in place.
    QCOMPARE(&klvr::Picture(name, 1.25), &picture);
  }

  // A picture's colours come through: the About banner is not one flat colour.
  void DecodedPictureHoldsThePicturesColours() {
    const QImage& about = klvr::Picture("about");
    QSet<QRgb> colours;
    // Samples every seventh pixel of one row, a third of the way down; the set keeps each colour
    // once.
    for (int x = 0; x < about.width(); x += 7) colours.insert(about.pixel(x, about.height() / 3));
    QVERIFY(colours.size() > 10);
  }

  void BytesThatAreNoJpegAreAnError_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a picture");
    // A valid picture of another format: the decoder must refuse it, not detect it and load it.
    QFile icon(":/icons/ascout.png");
    QVERIFY(icon.open(QIODevice::ReadOnly));
    QTest::newRow("PNG") << icon.readAll();
    QTest::newRow("JPEG start only") << QByteArray("\xFF\xD8\xFF\xE0", 4);
    QFile banner(":/pictures/banner-ordos.jpg");
    QVERIFY(banner.open(QIODevice::ReadOnly));
    const QByteArray whole = banner.readAll();
    // The beginning is intact and the data stops early, so the decoder must throw instead of
    // returning a half-filled picture.
    QTest::newRow("JPEG cut short") << whole.left(whole.size() * 2 / 3);
  }
  void BytesThatAreNoJpegAreAnError() {
    QFETCH(QByteArray, bytes);
    QVERIFY_THROWS_EXCEPTION(klvr::EPictureError, klvr::DecodeJpeg(bytes));
  }

  // The program's icon comes in each size the build gives it, the smallest and the largest among them.
  void ProgramIconHoldsItsSizes() {
    const QList<QSize> sizes = klvr::ProgramIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(256, 256)));
  }

  void EveryUnitHasAnIcon() {
    klvr::TUnitCatalog catalog;
    klvr::BuildCatalog(catalog);
    for (const klvr::TUnitIni& row : catalog) {
      const QIcon icon = klvr::UnitIcon(row.Key);
      QVERIFY2(!icon.isNull(), row.Key.c_str());
      QCOMPARE(icon.pixmap(32, 32).size(), QSize(32, 32));
      // QIcon does not enlarge a pixmap beyond its source, so getting 64 x 64 shows that the icon
      // has an image of at least that size for screens of ratio 2.
      QCOMPARE(icon.pixmap(QSize(32, 32), 2.0).size(), QSize(64, 64));
    }
  }
};

QTEST_MAIN(TextAndPicturesTest)
#include "text_and_pictures_test.moc"
