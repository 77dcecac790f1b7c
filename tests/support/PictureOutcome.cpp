/*
 * Turns a picture loader's result, or the RuntimeError it throws, into one value that tests can
 * compare and print. Other exceptions pass through.
 */
#include "PictureOutcome.h"

#include "Gdi.h"
#include "Picture.h"
#include "RuntimeError.h"

PictureOutcome PictureOutcomeOf(Picture (*load)(const QString&), const QString& path) {
  try {
    // The image is copied into the outcome before the temporary Picture is destroyed.
    return load(path).Bitmap()->image;
  } catch (const RuntimeError& error) {
    return error.number();
  }
}

std::string Describe(const PictureOutcome& outcome) {
  if (std::holds_alternative<int>(outcome)) {
    return "error " + std::to_string(std::get<int>(outcome));
  }
  const QImage& image = std::get<QImage>(outcome);
  return std::to_string(image.width()) + "x" + std::to_string(image.height()) + " pixels";
}

void PrintTo(const PictureOutcome& outcome, std::ostream* out) {
  *out << Describe(outcome);
}
