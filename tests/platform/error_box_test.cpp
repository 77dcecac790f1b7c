// The error box in a child program (error_box_child): the box shows the error's number
// and description, the player can answer it by mouse or key, the program then ends with
// the error status, and while the box is up nothing else of the program runs, so the
// store holds only what was written before the fault.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "ErrorReport.h"

namespace {

// What one run of the child left behind. The defaults describe a crash, so a record that was never
// filled in cannot pass ExpectAnsweredAndEnded. A tag the child prints repeatedly keeps only its
// last text, which is enough because the tests ask whether a tag came, not how often.
struct ChildRun {
  int exitCode = -1;
  QProcess::ExitStatus exitStatus = QProcess::CrashExit;
  QMap<QByteArray, QString> records;  // tag to text, as the child printed them
  QByteArray output;
  QString errors;
  QString settingsFile;
};

// Runs the child to its end and gathers its output. The folder has to outlive the returned record:
// settingsFile names a file inside it, and ExpectStoreHoldsOnlyWhatCameBefore opens that file
// later.
ChildRun RunChild(const QTemporaryDir& config, const QStringList& arguments) {
  constexpr int kTimeoutMs = 30000;
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // A folder of the test's own keeps the child off the user's real settings and gives it an empty
  // store to start with.
  environment.insert("XDG_CONFIG_HOME", config.path());
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  child.setProcessEnvironment(environment);
  child.start(QStringLiteral(MF_ERROR_BOX_CHILD), arguments);
  ChildRun run;
  // ADD_FAILURE marks the test failed but does not leave the function, so whatever the killed
  // child printed still reaches the caller's trace.
  if (!child.waitForFinished(kTimeoutMs)) {
    child.kill();
    child.waitForFinished();
    ADD_FAILURE() << "the child did not end: its box did not take the answer";
  }
  run.exitCode = child.exitCode();
  run.exitStatus = child.exitStatus();
  run.output = child.readAllStandardOutput();
  run.errors = QString::fromUtf8(child.readAllStandardError());
  // A line is a tag, a blank and base64, so "BOX_TEXT MTM=" becomes the record BOX_TEXT with "13".
  // The child prints the blank even when there is no text, which is why BOX_ANSWERED is recorded
  // with an empty string. The empty piece after the last line break has no blank and is skipped.
  for (const QByteArray& line : run.output.split('\n')) {
    const qsizetype space = line.indexOf(' ');
    if (space < 0) continue;
    run.records.insert(line.left(space),
                       QString::fromUtf8(QByteArray::fromBase64(line.mid(space + 1))));
  }
  run.settingsFile = config.filePath("mf_noctil.ini");
  return run;
}

void ExpectStoreHoldsOnlyWhatCameBefore(const ChildRun& run) {
  QSettings store(run.settingsFile, QSettings::IniFormat);
  // This also proves that the right file was read: in a missing or wrong store the two keys below
  // would be absent as well, and their checks would pass for nothing.
  EXPECT_EQ(store.value("setting/Before_error").toString(), "1");
  EXPECT_FALSE(store.contains("setting/After_error")) << "written after the error";
  // The child's timer ticks every 40 ms and the box stays up for at least 500 ms, so about twelve
  // ticks would come due if events were let through.
  EXPECT_FALSE(store.contains("setting/Timer_fired")) << "a timer fired while the box was up";
  EXPECT_FALSE(run.records.contains("AFTER_ERROR"));
  EXPECT_FALSE(run.records.contains("TIMER_FIRED"));
}

void ExpectAnsweredAndEnded(const ChildRun& run) {
  EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
  // Checked apart from the constant, so that the test also fails if kRuntimeErrorExitCode itself
  // were 0, the status of success.
  EXPECT_NE(run.exitCode, 0);
  EXPECT_EQ(run.exitCode, kRuntimeErrorExitCode);
  EXPECT_TRUE(run.records.contains("BOX_ANSWERED")) << "the box was not up for its full time";
  // The child prints this tag 500 ms after its answer from a timer that belongs to the box, so it
  // appears only if the box outlived the answer by that long.
  EXPECT_FALSE(run.records.contains("BOX_STILL_UP")) << "the box ignored the answer";
}

TEST(ErrorBox, ShowsTheErrorFreezesTheProgramAndEndsOnAClick) {
  QTemporaryDir config;
  const ChildRun run = RunChild(config, {"click"});
  SCOPED_TRACE(run.output.toStdString() + run.errors.toStdString());

  // Fatal, because a missing record reads as an empty string below and would bury the cause under
  // failed text checks.
  ASSERT_TRUE(run.records.contains("BOX_TEXT")) << "no error box was shown";
  ExpectAnsweredAndEnded(run);
  EXPECT_EQ(run.records["BOX_TITLE"], QStringLiteral("ミルフェ ノクティル"));
  const QString text = run.records["BOX_TEXT"];
  EXPECT_TRUE(text.contains(QStringLiteral("13"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("型が一致しません。"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\"abc\" は数値ではありません。")))
      << text.toStdString();
  // The next test finds these characters after the line number of a script place, so their absence
  // shows that no place is named.
  EXPECT_FALSE(text.contains(QStringLiteral("行目"))) << "no script place was given";
  EXPECT_TRUE(run.errors.contains(QStringLiteral("型が一致しません。")))
      << "the error is also written to the error output";

  ExpectStoreHoldsOnlyWhatCameBefore(run);
}

TEST(ErrorBox, NamesTheScriptFileLineAndTextAndEndsOnEnter) {
  QTemporaryDir config;
  const ChildRun run = RunChild(config, {"enter", "script"});
  SCOPED_TRACE(run.output.toStdString() + run.errors.toStdString());

  ExpectAnsweredAndEnded(run);
  const QString text = run.records["BOX_TEXT"];
  EXPECT_TRUE(text.contains(QStringLiteral("型が一致しません。"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("dat/c01"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("12 行目"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("5,abc"))) << text.toStdString();

  ExpectStoreHoldsOnlyWhatCameBefore(run);
}

// What is thrown that is no RuntimeError reaches the same box and ends the program the
// same way, the store untouched after it: never std::terminate.
TEST(ErrorBox, ReportsWhatElseIsThrownInTheSameBox) {
  // The first member is both the argument that picks what the child throws and the label in the
  // trace. The text of a standard exception has to reach the box, while the thrown int of "other"
  // has none to show, so only number and description are expected.
  const std::pair<const char*, QStringList> cases[] = {
      {"bad_alloc",
       {QStringLiteral("実行時エラー '7'"), QStringLiteral("メモリが不足しています。")}},
      {"exception",
       {QStringLiteral("実行時エラー '51'"), QStringLiteral("内部エラーです。"),
        QStringLiteral("vector index 40")}},
      {"other", {QStringLiteral("実行時エラー '51'"), QStringLiteral("内部エラーです。")}},
  };
  for (const auto& [thrown, shown] : cases) {
    SCOPED_TRACE(thrown);
    // A new folder for each case, or Before_error from an earlier run would satisfy the check of a
    // later one.
    QTemporaryDir config;
    const ChildRun run = RunChild(config, {"click", QString::fromLatin1(thrown)});
    SCOPED_TRACE(run.output.toStdString() + run.errors.toStdString());
    ASSERT_TRUE(run.records.contains("BOX_TEXT")) << "no error box was shown";
    ExpectAnsweredAndEnded(run);
    for (const QString& part : shown) {
      EXPECT_TRUE(run.records["BOX_TEXT"].contains(part)) << part.toStdString();
    }
    ExpectStoreHoldsOnlyWhatCameBefore(run);
  }
}

}  // namespace
