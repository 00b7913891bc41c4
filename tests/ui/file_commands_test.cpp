// The File menu's commands from the window through to the files on disk.
#include <QLineEdit>
#include <QTest>

#include "rules/rules_file.h"
#include "tests/ui/editor_fixture.h"

using klvr::test::ReadBytes;
using klvr::test::Section;
using klvr::test::SmallRules;
using klvr::test::TEditorFixture;
using klvr::test::WriteBytes;

namespace {

constexpr int kScout = 0;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// SmallRules with the Atreides scout's cost 41 in place of 40.
std::string RulesWithScoutCost41() { return Replaced(SmallRules(), "Cost = 40\r\n", "Cost = 41\r\n"); }

std::vector<std::string> FileNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void StoreScoutCost41(TEditorFixture& editor) {
  editor.ClickItem("Outlook1", "Scout");
  editor.Type("ACost", "41");
  editor.ClickButton("Button1");
}

}  // namespace

class FileCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void SaveFileChangesExactlyTheStoredLine() {
    TEditorFixture editor;
    StoreScoutCost41(editor);
    editor.ChooseMenuItem("Savefile1");
    QVERIFY(editor.Errors.isEmpty());
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), RulesWithScoutCost41());
    QCOMPARE(FileNames(editor.Dir()), std::vector<std::string>({"rules.txt"}));  // no scratch file left
  }

  void SaveFileWithoutRulesFileIsFileNotFoundAndCreatesNothing() {
    TEditorFixture editor(std::nullopt);
    editor.ChooseMenuItem("Savefile1");
    QCOMPARE(editor.Errors.size(), 2);  // the start-up read's and this one
    QCOMPARE(editor.Errors[1].Text, QString("File not found."));
    QCOMPARE(FileNames(editor.Dir()), std::vector<std::string>{});
  }

  // A save that another save holds off, or that finds a file it may not replace, leaves the file as it was.
  void SaveFileThatCannotReplaceTheFileChangesNothing() {
    {
      TEditorFixture editor;
      StoreScoutCost41(editor);
      const klvr::TRulesSaveLock held(editor.Dir() / "rules.txt", editor.Dir() / "Rules2.txt");
      editor.ChooseMenuItem("Savefile1");
      QCOMPARE(editor.Errors.size(), 1);
      QCOMPARE(editor.Errors[0].Text, QString("rules.txt is being saved by another program."));
      QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), SmallRules());
    }
    {
      TEditorFixture editor;
      StoreScoutCost41(editor);
      std::filesystem::permissions(editor.Dir() / "rules.txt", std::filesystem::perms(0444));
      editor.ChooseMenuItem("Savefile1");
      QCOMPARE(editor.Errors.size(), 1);
      QCOMPARE(editor.Errors[0].Text, QString("File access denied."));
      QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), SmallRules());
      QCOMPARE(FileNames(editor.Dir()), std::vector<std::string>({"rules.txt"}));
    }
  }

  // The game's folder is "Data\Model\" below the working directory when the registry names no game.
  void ReadFromKelvarReadsTheGamesFileAndShowsItOnTheNextClick() {
    TEditorFixture editor;
    std::filesystem::create_directories(editor.Dir() / "Data" / "Model");
    WriteBytes(editor.Dir() / "Data" / "Model" / "Rules.txt", Section("[ATScout]", "55", "66", "7", "88"));
    editor.ClickItem("Outlook1", "Scout");
    editor.ChooseMenuItem("Readfromkelvar1");
    QVERIFY(editor.Errors.isEmpty());
    QCOMPARE(editor.Current(kScout).Cost, std::string("55"));
    QCOMPARE(editor.Field("ACost").text(), QString("40"));
    editor.ClickItem("Outlook1", "Scout");
    QCOMPARE(editor.Field("ACost").text(), QString("55"));
    editor.ClickButton("Button3");  // "Default" now brings back what the game's file holds
    QCOMPARE(editor.Field("AHealth").text(), QString("88"));
  }

  void ReadFromKelvarWithoutDataFolderIsUnableToCreateDirectory() {
    TEditorFixture editor;
    editor.ChooseMenuItem("Readfromkelvar1");
    QCOMPARE(editor.Errors.size(), 1);
    QCOMPARE(editor.Errors[0].Caption, QString("Kelvar - Ini Editor"));
    QCOMPARE(editor.Errors[0].Text, QString("Unable to create directory."));
    QVERIFY(!std::filesystem::exists(editor.Dir() / "Data"));
  }

  // The game's folder is created and seeded with the working directory's files, then updated.
  void SaveToKelvarSeedsTheGamesFolderAndWritesTheEdit() {
    TEditorFixture editor;
    std::filesystem::create_directory(editor.Dir() / "Data");
    WriteBytes(editor.Dir() / "ArtIni.txt", "[Art]\r\n");
    StoreScoutCost41(editor);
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
