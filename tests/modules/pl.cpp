// Polish messages of the driver; string 1 is left out, as a partial translation may do.
#include <windows.h>

ZP_STRING_TABLE = {
    {2, "ZEVA KALMAtrace Hardware Renderer: Ostrzezenie"},
    {7, "\nZalecamy wieksza glebie kolorow (true color)."},
    {0, nullptr},
};
