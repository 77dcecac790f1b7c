// The program starts at the title screen, which stays open for the whole run.
#include "Application.h"
#include "Assets.h"
#include "Form0.h"

int main(int argc, char** argv) {
  Application app(argc, argv);
  InitAssets();
  return app.Run([] { (new Form0)->ShowStartup(); });
}
