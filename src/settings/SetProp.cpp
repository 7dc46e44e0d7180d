// Applying the display options to the fare board.
#include "settings/frmOption.h"

void frmOption::SetProp()
{
}
