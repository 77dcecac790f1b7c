// The leak checker sees leaks of the program's own code also when they happen inside Qt's
// event loop: the suppressions for the libraries' own leaks must not hide them.
#include <gtest/gtest.h>

#include <QProcess>

namespace {

// Both ways the program ends: out of its event loop, and at once as End ends it, which
// skips what runs at exit.
TEST(LeakCheck, ALeakInATimerHandlerIsReported) {
#ifndef MF_SANITIZED
  GTEST_SKIP() << "the leak checker runs in the sanitizer build only";
#endif
  constexpr int kTimeoutMs = 60000;
  for (const QStringList& arguments : {QStringList{}, QStringList{"end"}}) {
    SCOPED_TRACE(arguments.isEmpty() ? "ends normally" : "ends at once");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ASAN_OPTIONS", "detect_leaks=1");
    environment.insert("LSAN_OPTIONS", "suppressions=" MF_LSAN_SUPPRESSIONS);
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(MF_LEAK_CHECK_CHILD), arguments);
    ASSERT_TRUE(child.waitForFinished(kTimeoutMs));
    const QByteArray report = child.readAllStandardError();
    EXPECT_NE(child.exitCode(), 0);
    EXPECT_TRUE(report.contains("ERROR: LeakSanitizer: detected memory leaks"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("4096 byte(s)")) << report.toStdString();
    EXPECT_TRUE(report.contains("LeakInTimerHandler")) << report.toStdString();
  }
}

}  // namespace
