#include "Common/Classes/Util/Definitions.h"

#include <ctime>

std::mt19937 g_tr1rand_engine(static_cast<std::mt19937::result_type>(std::time(nullptr)));
