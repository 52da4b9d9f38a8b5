// Italian messages of the driver; string 7 is left out, as a partial translation may do.
#include <windows.h>

ZP_STRING_TABLE = {
    {1,
     "La scheda grafica non supporta l'accelerazione hardware 3D con questa risoluzione e "
     "profondit\xE0 di colore.\nVerr\xE0 usato OpenGL software. Il disegno sar\xE0 molto pi\xF9 "
     "lento!"},
    {2, "ZEVA KALMAtrace Hardware Renderer: Avviso"},
    {0, nullptr},
};
