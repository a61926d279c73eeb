#include "App.h"

int main()
{
	App app;
	app.Run();
	return 0;
}
