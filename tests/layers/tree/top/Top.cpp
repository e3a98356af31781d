#include "top/Top.h"
#include <vector>
#include "Beside.h"
