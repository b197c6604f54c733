// Offends: siblings never include each other.
#include "measure/path_metrics.h"
#include "svg/xml_tree.h"
