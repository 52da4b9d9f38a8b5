// Images, raster copies and image captures. Each has exactly the type of the host routine it
// replaces.
#pragma once

#include "core/ogl_device.h"

decltype(HD_Standard_Draw_DCI_Image) OGL_Draw_DCI_Image;
decltype(HD_Standard_Draw_DCI_RGB32_Rasters) OGL_Draw_DCI_RGB32_Rasters;
decltype(HD_Standard_Draw_DCI_Depth16_Rasters) OGL_Draw_DCI_Depth16_Rasters;
decltype(HD_Standard_Draw_DCI_Depth32_Rasters) OGL_Draw_DCI_Depth32_Rasters;
decltype(HD_Standard_Get_Image) OGL_Get_Image;
decltype(HD_Standard_Get_Depth_Image) OGL_Get_Depth_Image;
