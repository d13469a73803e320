// The demonstration program: one window, Form1, that shows off the menu painter.

#include "demo/Unit1.h"
#include "vcl/Forms.h"

int main() {
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
