/*
 * Turns an error number and optional detail into the Japanese text the player sees. The text is
 * built afresh on request: the standard sentence, then the detail, then the script place if one
 * was set after construction.
 */
#include "RuntimeError.h"

RuntimeError::RuntimeError(int number, QString detail)
    : number_(number), detail_(std::move(detail)) {}

QString RuntimeError::StandardDescription(int number) {
  switch (number) {
    case kInvalidCall:
      return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case kOverflow:
      return QStringLiteral("オーバーフローしました。");
    case kOutOfMemory:
      return QStringLiteral("メモリが不足しています。");
    case kSubscript:
      return QStringLiteral("インデックスが有効範囲にありません。");
    case kTypeMismatch:
      return QStringLiteral("型が一致しません。");
    case kInternal:
      return QStringLiteral("内部エラーです。");
    case kBadFileNumber:
      return QStringLiteral("ファイル名または番号が不正です。");
    case kFileNotFound:
      return QStringLiteral("ファイルが見つかりません。");
    case kPastEnd:
      return QStringLiteral("ファイルの終わりを超えて入力しようとしました。");
    case kDiskFull:
      return QStringLiteral("ディスクの空き容量が不足しています。");
    case kPermissionDenied:
      return QStringLiteral("書き込みできません。");
    case kPathAccess:
      return QStringLiteral("パス名が無効です。");
    case kInvalidPicture:
      return QStringLiteral("ピクチャが不正です。");
    // The constructor takes any int, so a number without a case here still gets a sentence.
    default:
      return QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。");
  }
}

QString RuntimeError::description() const {
  QString text = StandardDescription(number_);
  if (!detail_.isEmpty()) text += QStringLiteral("\n") + detail_;
  return text;
}

// A line of 0 or less leaves the place out of message(), whatever file and text hold.
void RuntimeError::setScriptPlace(const QString& file, int line, const QString& text) {
  scriptFile_ = file;
  scriptLine_ = line;
  scriptText_ = text;
}

QString RuntimeError::message() const {
  QString text = QStringLiteral("実行時エラー '%1':\n\n%2").arg(number_).arg(description());
  if (hasScriptPlace()) {
    text += QStringLiteral("\n\nファイル \"%1\"、%2 行目:\n%3")
                .arg(scriptFile_)
                .arg(scriptLine_)
                .arg(scriptText_);
  }
  return text;
}

// The bytes stay in the mutable what_ because the returned pointer must outlive this call; it
// lasts until the next what() or the object's end.
const char* RuntimeError::what() const noexcept {
  what_ = message().toUtf8();
  return what_.constData();
}
