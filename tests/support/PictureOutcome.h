#pragma once

#include <QImage>
#include <QString>
#include <ostream>
#include <string>
#include <variant>

class Picture;

// What reading a picture file gives: the error's number, or the 32-bit pixels. Two
// readings agree when both raise the same error or both give the same pixels.
using PictureOutcome = std::variant<int, QImage>;

// What load (LoadPicture or LoadPictureAsIndexes) gives of the file at path.
PictureOutcome PictureOutcomeOf(Picture (*load)(const QString&), const QString& path);

// The outcome in a few words, for a failure's message: "error 481", "40x24 pixels".
std::string Describe(const PictureOutcome& outcome);
void PrintTo(const PictureOutcome& outcome, std::ostream* out);
