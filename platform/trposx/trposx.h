/* The TrSys terminal library as the card engine calls it: four C functions
 * and two callbacks through which the library asks the cashier. Every text
 * is IBM 866. The fields of the screen request keep the library's order;
 * their offsets are this compiler's. */
#ifndef VENDRA_TRPOSX_H
#define VENDRA_TRPOSX_H

#ifdef __cplusplus
extern "C" {
#endif

/* Screen types of TrposxScreen.type; any other value is a message. */
enum {
    TRPOSX_SCREEN_AMOUNT = 1,
    TRPOSX_SCREEN_TEXT = 2,
    TRPOSX_SCREEN_QUESTION = 3,
    TRPOSX_SCREEN_AMOUNT2 = 4,
    TRPOSX_SCREEN_MENU = 5
};

/* Bits of TrposxScreen.flags. */
enum {
    TRPOSX_FLAG_WORD_CHARS = 1, /* else digits only */
    TRPOSX_FLAG_MAY_BE_EMPTY = 2,
    TRPOSX_FLAG_HIDDEN = 4
};

/* Key codes the caller answers a screen with. */
enum {
    TRPOSX_KEY_TEXT = 32,   /* the text is in buffer */
    TRPOSX_KEY_CANCEL = 33,
    TRPOSX_KEY_CLOSED = 34, /* the library withdrew the screen */
    TRPOSX_KEY_DIGIT0 = 48  /* '0' + the item chosen */
};

#define TRPOSX_TEXT_LINES 10

typedef struct TrposxScreen {
    int reserved;
    int type;
    int maxLength;
    int minLength;
    int flags;
    const char *title;
    const char *lines[TRPOSX_TEXT_LINES];
    const char *initialText;
    const char *firstAnswer;
    const char *secondAnswer;
    char label[3];
    int keyCode;  /* out */
    char *buffer; /* out: maxLength + 1 bytes */
} TrposxScreen;

/* 0 when handled, 1 for a null request. */
typedef int (*TrposxScreenCallback)(TrposxScreen *screen);
/* The library withdraws its screen. */
typedef void (*TrposxCloseCallback)(void);

typedef int (*TrposxInitFunction)(const char *settingsPath, TrposxScreenCallback screen, TrposxCloseCallback close);
typedef int (*TrposxProcFunction)(const char *request, int *responseLength, int *slipLength);
typedef int (*TrposxGetRspFunction)(char *response, char *slip);
typedef int (*TrposxCloseFunction)(void);

int TRPOSX_Init(const char *settingsPath, TrposxScreenCallback screen, TrposxCloseCallback close);
/* Runs one request (key=value lines); may call the callbacks from the
 * calling thread; reports the sizes of the two result texts. */
int TRPOSX_Proc(const char *request, int *responseLength, int *slipLength);
/* Fills both buffers, sized by the lengths TRPOSX_Proc gave. */
int TRPOSX_GetRsp(char *response, char *slip);
int TRPOSX_Close(void);

#ifdef __cplusplus
}
#endif

#endif
