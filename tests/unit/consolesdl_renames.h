// Forced into the console module's sources for the PC test (tests/unit/consolesdl.cmake), so that
// its calls live beside the real SDL_image and SDL_ttf in one program under names of their own.
#define IMG_Load ConsoleIMG_Load
#define TTF_Init ConsoleTTF_Init
#define TTF_WasInit ConsoleTTF_WasInit
#define TTF_Quit ConsoleTTF_Quit
#define TTF_OpenFont ConsoleTTF_OpenFont
#define TTF_CloseFont ConsoleTTF_CloseFont
#define TTF_FontHeight ConsoleTTF_FontHeight
#define TTF_FontAscent ConsoleTTF_FontAscent
#define TTF_FontDescent ConsoleTTF_FontDescent
#define TTF_FontLineSkip ConsoleTTF_FontLineSkip
#define TTF_GlyphMetrics ConsoleTTF_GlyphMetrics
#define TTF_SizeText ConsoleTTF_SizeText
#define TTF_RenderText_Blended ConsoleTTF_RenderText_Blended
