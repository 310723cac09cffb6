#pragma once

// The widgets tied to the fields of cached datasets, one class a header:
#include "app/campoescolha.h"   // a key chosen in a selection dialog, or typed
#include "app/combolookup.h"    // a drop-down list of the rows of another dataset
#include "app/delegadodados.h"  // the editor of a grid's cells
#include "app/dialogoescolha.h" // the selection dialog
#include "app/gradedados.h"     // the grid of a dataset
#include "app/ligacaocampo.h"   // the tie of a widget to a field, and the ties of each input widget
