#include "ProgramResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be named outside any namespace.
static void RegisterCompiledResources()
{
    Q_INIT_RESOURCE(resources);
}

void InitProgramResources()
{
    static const bool registered = (RegisterCompiledResources(), true);
    (void)registered;
}
