// The File menu's commands from the window through to the files on disk.
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QMessageBox>
#include <QTest>

#include "rules/rules_save_lock.h"
#include "tests/ui/editor_fixture.h"
#include "tests/ui/qt_test.h"

using klvr::test::ReadBytes;
using klvr::test::Replaced;
using klvr::test::Section;
using klvr::test::SmallRules;
using klvr::test::TEditorFixture;
using klvr::test::WriteBytes;

namespace {

constexpr int kScout = 0;

// SmallRules with the Atreides scout's cost 41 in place of 40.
std::string RulesWithScoutCost41() { return Replaced(SmallRules(), "Cost = 40\r\n", "Cost = 41\r\n"); }

std::vector<std::string> FileNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The game's data folder when the registry names no game, created.
std::filesystem::path GameFolder(TEditorFixture& editor) {
  const std::filesystem::path folder = editor.Dir() / "Data" / "Model";
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

class FileCommandsTest : public klvr::test::TQtTest {
  Q_OBJECT

 private slots:
  void SaveFileChangesExactlyTheStoredLine() {
    TEditorFixture editor;
    editor.SetScoutCost("41");
    editor.ChooseMenuItem("Savefile1");
    QVERIFY(editor.Errors.isEmpty());
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), RulesWithScoutCost41());
    QCOMPARE(FileNames(editor.Dir()), std::vector<std::string>({"rules.txt"}));  // no scratch file left
  }

  void SaveFileWithoutRulesFileIsFileNotFoundAndCreatesNothing() {
    TEditorFixture editor(std::nullopt);
    editor.ChooseMenuItem("Savefile1");
    QCOMPARE(editor.Errors.size(), 2);  // the start-up read's and this one
    QCOMPARE(editor.Errors[1].Text, editor.AboutFile("File not found.", "Rules.txt"));
    QCOMPARE(FileNames(editor.Dir()), std::vector<std::string>{});
  }

  // A save that another save holds off, or that finds a file it may not replace, leaves the file as it was.
  void SaveFileThatCannotReplaceTheFileChangesNothing() {
    {
      TEditorFixture editor;
      editor.SetScoutCost("41");
      const klvr::TRulesSaveLock held(editor.Dir() / "rules.txt", editor.Dir() / "Rules2.txt");
      editor.ChooseMenuItem("Savefile1");
      QCOMPARE(editor.Errors.size(), 1);
      QCOMPARE(editor.Errors[0].Text, editor.AboutFile("rules.txt is being saved by another program.", "rules.txt"));
      QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), SmallRules());
    }
    {
      TEditorFixture editor;
      editor.SetScoutCost("41");
      std::filesystem::permissions(editor.Dir() / "rules.txt", std::filesystem::perms(0444));
      editor.ChooseMenuItem("Savefile1");
      QCOMPARE(editor.Errors.size(), 1);
      QCOMPARE(editor.Errors[0].Text, editor.AboutFile("File access denied.\nThe file is read-only:", "rules.txt")
                                          .replace("read-only:\n", "read-only: "));
      QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), SmallRules());
      QCOMPARE(FileNames(editor.Dir()), std::vector<std::string>({"rules.txt"}));
    }
  }

  // The game's folder is "Data\Model\" below the working directory when the registry names no game.
  // The panel shows what was read at once, and "Set" then keeps it.
  void ReadFromKelvarShowsTheReadValuesAndSetKeepsThem() {
    TEditorFixture editor;
    const std::filesystem::path game = GameFolder(editor);
    WriteBytes(game / "Rules.txt", Section("[ATScout]", "55", "66", "7", "88"));
    editor.ClickItem("Outlook1", "Scout");
    editor.ChooseMenuItem("Readfromkelvar1");
    QVERIFY(editor.Errors.isEmpty());
    QCOMPARE(editor.Field("ACost").text(), QString("55"));
    QCOMPARE(editor.Field("AHealth").text(), QString("88"));
    QCOMPARE(editor.Slider("ASpeed").value(), 7);
    QCOMPARE(editor.Label("ASpeedlabel").text(), QString("7"));
    editor.Type("ACost", "56");
    editor.ClickButton("Button1");
    QCOMPARE(editor.Current(kScout).BuildTime, std::string("66"));
    QCOMPARE(editor.Current(kScout).Health, std::string("88"));
    editor.ChooseMenuItem("Savetokelvar1");
    QCOMPARE(ReadBytes(game / "Rules.txt"), Section("[ATScout]", "56", "66", "7", "88"));
    editor.ClickButton("Button3");  // "Default" brings back what the game's file holds
    QCOMPARE(editor.Field("ACost").text(), QString("55"));
  }

  // A read that fails part-way changes nothing: the panel shows what it showed, the records hold it.
  void AReadThatFailsPartWayChangesNothing() {
    TEditorFixture editor;
    WriteBytes(GameFolder(editor) / "Rules.txt", "[ATScout]\r\nCost = 77\r\nSpeed = fast\r\n");
    editor.ClickItem("Outlook1", "Scout");
    const QString shown = editor.Field("ACost").text();
    editor.ChooseMenuItem("Readfromkelvar1");
    QCOMPARE(editor.Errors.size(), 1);
    QCOMPARE(editor.Field("ACost").text(), shown);
    QVERIFY(editor.Current(kScout).Cost != "77");
  }

  // The editor's own file gives the scout only a cost; the game's file gives all four values. Neither the
  // save nor "Set" may put values nobody saw into the game's file.
  void SavingIntoTheGamesFileWritesOnlyWhatWasReadOrSet() {
    TEditorFixture editor("[ATScout]\r\nCost = 50\r\n");
    const std::filesystem::path game = GameFolder(editor);
    const std::string gameRules = Section("[ATScout]", "100", "20", "7", "300");
    WriteBytes(game / "Rules.txt", gameRules);
    klvr::test::TSeenBox seen;
    klvr::test::AnswerNextBox(seen, QMessageBox::Save);  // the cost read from the editor's own file
    editor.ChooseMenuItem("Savetokelvar1");
    QVERIFY(editor.Errors.isEmpty());
    QVERIFY(seen.Text.endsWith(QString::fromUtf16(u"also changes 1 value that you did not change in this run: "
                                                  u"Atreides Scout Cost 100 \u2192 50.")));
    QCOMPARE(ReadBytes(game / "Rules.txt"), Section("[ATScout]", "50", "20", "7", "300"));

    WriteBytes(game / "Rules.txt", gameRules);
    editor.ClickItem("Outlook1", "Scout");
    QVERIFY(!editor.Slider("ASpeed").isEnabled());  // no speed was read
    editor.Type("ACost", "60");
    editor.ClickButton("Button1");
    QVERIFY(!editor.Current(kScout).Held.Has(klvr::TField::BuildTime));
    QVERIFY(!editor.Current(kScout).Held.Has(klvr::TField::Speed));
    QVERIFY(!editor.Current(kScout).Held.Has(klvr::TField::Health));
    editor.ChooseMenuItem("Savetokelvar1");
    QCOMPARE(ReadBytes(game / "Rules.txt"), Section("[ATScout]", "60", "20", "7", "300"));

    // The file read has no line for them: the fields take no typing, and a save keeps the game's lines.
    QVERIFY(!editor.Field("AHealth").isEnabled());
    QVERIFY(!editor.Field("ABuildTime").isEnabled());
    QVERIFY(editor.Field("ACost").isEnabled());
    editor.ClickButton("Button1");
    editor.ChooseMenuItem("Savetokelvar1");
    QCOMPARE(ReadBytes(game / "Rules.txt"), Section("[ATScout]", "60", "20", "7", "300"));
  }

  void ReadFromKelvarWithoutDataFolderIsUnableToCreateDirectory() {
    TEditorFixture editor;
    editor.ChooseMenuItem("Readfromkelvar1");
    QCOMPARE(editor.Errors.size(), 1);
    QCOMPARE(editor.Errors[0].Caption, QString("Kelvar - Ini Editor"));
    const QString dir = QString::fromStdString(editor.Dir().string());
    QCOMPARE(editor.Errors[0].Text,
             "Unable to create directory.\nThe game's registry entry HKEY_LOCAL_MACHINE\\SOFTWARE\\Brannock\\Kelvar, "
             "InstallPath, was not found in " + dir + "/no-wine/system.reg, so its data folder was looked for below "
             "the working folder: " + dir + "/Data/Model");
    QVERIFY(!std::filesystem::exists(editor.Dir() / "Data"));
  }

  // The game's folder is created and seeded with the working directory's files, then updated.
  void SaveToKelvarSeedsTheGamesFolderAndWritesTheEdit() {
    TEditorFixture editor;
    std::filesystem::create_directory(editor.Dir() / "Data");
    WriteBytes(editor.Dir() / "ArtIni.txt", "[Art]\r\n");
    editor.SetScoutCost("41");
    editor.ChooseMenuItem("Savetokelvar1");
    QVERIFY(editor.Errors.isEmpty());
    const std::filesystem::path game = editor.Dir() / "Data" / "Model";
    QCOMPARE(FileNames(game), std::vector<std::string>({"ArtIni.txt", "Rules.txt"}));
    QCOMPARE(ReadBytes(game / "Rules.txt"), RulesWithScoutCost41());
    QCOMPARE(ReadBytes(game / "ArtIni.txt"), std::string("[Art]\r\n"));
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), SmallRules());
  }
};

QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
