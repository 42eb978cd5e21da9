/* FreeType's modules for the console: TrueType fonts (the monitor's one font) drawn anti-aliased.
 * The other drivers and the auto-hinter would add a third to the program's size for nothing. */
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
