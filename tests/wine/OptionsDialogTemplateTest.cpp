// Dialog template 101 and the nine pictures as the real DLLs of both
// editions carry them: every style, position, size and text, read back from
// the compiled resources, since the resource compiler may add styles of its
// own.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "resources/ResourceIds.h"

namespace {

// Reads the resources of each edition's DLL without running its code, and compares them with the
// tables below. LoadEdition maps the DLL as data, and ReadTemplate then walks the dialog record
// with a single WORD pointer, which ReadField and AlignDword move along. The record has fields of
// varying length, so the reads must stay in the format's order. The controls are then matched by
// index against kControls, while the bitmap test looks at languages and headers, not at pixels.
// MAKELANGID gives 0x0411 here, the 1041 named in the messages.
const WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN);

// One control of the template, as compiled.
struct TemplateControl {
    // The extended template stores ids in 32 bits, so the group boxes' -1 reads back as
    // 0xFFFFFFFF, as kControls has it.
    DWORD id;
    std::wstring kind;  // class name in capitals, "BUTTON" or "COMBOBOX" (ordinals by name)
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    std::wstring text;
};

// The dialog's header and controls, as compiled.
struct DialogTemplate {
    // Stays false unless ReadTemplate gets through the whole record, so check it before trusting
    // the zeros and empty strings below.
    bool read = false;
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::wstring caption, face;
    WORD pointSize = 0, weight = 0;
    BYTE italic = 0, charset = 0;
    std::vector<TemplateControl> controls;
};

// LOAD_LIBRARY_AS_DATAFILE maps the file without calling DllMain or loading its imports. The
// handle serves the resource functions, is null on failure, and is the caller's to free.
HMODULE LoadEdition(const char* edition) {
    const std::string path = std::string(VOSSIMER_SOURCE_DIR) + "/dist/" + edition + "/Vossimer.dll";
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// The last parameter carries the address of the caller's vector. Returning TRUE keeps the
// enumeration going; FALSE would stop it at the first language and hide a second one.
BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) {
    reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
    return TRUE;
}

// Every language in which the module carries a resource.
std::vector<WORD> Languages(HMODULE module, LPCWSTR type, LPCWSTR name) {
    // Stays empty if the resource is missing, so comparing with a list of one language catches
    // both a missing resource and an extra language.
    std::vector<WORD> found;
    EnumResourceLanguagesW(module, type, name, CollectLanguage, reinterpret_cast<LONG_PTR>(&found));
    return found;
}

// Reads a name or ordinal field; ordinals of classes come back as names.
// Class names compare without regard to case.
std::wstring ReadField(const WORD*& p) {
    // 0xFFFF marks an ordinal, which takes two words in all; anything else is text up to a zero
    // word. The pointer is passed by reference and ends up just past the field.
    if (*p == 0xFFFF) {
        const WORD ordinal = p[1];
        p += 2;
        if (ordinal == 0x80) return L"BUTTON";
        if (ordinal == 0x85) return L"COMBOBOX";
        return L"#" + std::to_wstring(ordinal);
    }
    // An absent or empty field is a single zero word: the loop doesn't run, and the step after it
    // still passes the terminator.
    std::wstring text;
    while (*p) text += wchar_t(*p++);
    ++p;
    return text;
}

const WORD* AlignDword(const WORD* p, const BYTE* base) {
    // Rounds up to a multiple of four counted from the start of the resource: offset 26 becomes 29
    // & ~3 = 28, and 28 stays 28.
    const size_t offset = reinterpret_cast<const BYTE*>(p) - base;
    return reinterpret_cast<const WORD*>(base + ((offset + 3) & ~size_t(3)));
}

DialogTemplate ReadTemplate(HMODULE module) {
    DialogTemplate t;
    HRSRC found = FindResourceExW(module, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(101), kJapanese);
    if (!found) return t;
    const BYTE* base = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    const WORD* p = reinterpret_cast<const WORD*>(base);
    // Version 1 followed by 0xFFFF marks the extended layout. A plain template begins with its
    // style instead, and the offsets below would not fit it.
    if (!base || p[0] != 1 || p[1] != 0xFFFF) return t;
    // Offsets in words: version 0, signature 1, help id 2 and 3, extended style 4 and 5, style 6
    // and 7, control count 8, then the rectangle in 9 to 12. That makes 13 words before the first
    // field of varying length.
    t.exStyle = *reinterpret_cast<const DWORD*>(p + 4);
    t.style = *reinterpret_cast<const DWORD*>(p + 6);
    const WORD count = p[8];
    t.x = short(p[9]);
    t.y = short(p[10]);
    t.cx = short(p[11]);
    t.cy = short(p[12]);
    p += 13;
    // The results of these two calls are dropped, but the calls are needed to move the pointer;
    // without them the menu field would be taken for the caption.
    ReadField(p);  // menu
    ReadField(p);  // class
    t.caption = ReadField(p);
    // This font block is part of a template that has DS_SETFONT, which the test expects among the
    // styles. Italic and character set share one word, low byte and high byte.
    t.pointSize = p[0];
    t.weight = p[1];
    t.italic = LOBYTE(p[2]);
    t.charset = HIBYTE(p[2]);
    p += 3;
    t.face = ReadField(p);
    for (WORD i = 0; i < count; ++i) {
        // Each control starts on a DWORD boundary, while the strings before it may end on an odd
        // word. Without this step the fields after such a string would be read one word off.
        p = AlignDword(p, base);
        TemplateControl c;
        c.exStyle = *reinterpret_cast<const DWORD*>(p + 2);
        c.style = *reinterpret_cast<const DWORD*>(p + 4);
        c.x = short(p[6]);
        c.y = short(p[7]);
        c.cx = short(p[8]);
        c.cy = short(p[9]);
        c.id = *reinterpret_cast<const DWORD*>(p + 10);
        p += 12;
        c.kind = ReadField(p);
        // Ordinals already come back in capitals; this brings a class stored as text, such as
        // "Button", to the same form.
        CharUpperBuffW(&c.kind[0], DWORD(c.kind.size()));
        c.text = ReadField(p);
        // Counts the bytes of creation data that follow, hence the move in bytes. The next round's
        // alignment makes up for an uneven count.
        const WORD extra = *p++;
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + extra);
        t.controls.push_back(c);
    }
    t.read = true;
    return t;
}

// These are complete style values, because the test compares with equality. BS_PUSHBUTTON is 0, so
// Cancel's style is simply kPush.
const DWORD kChild = WS_CHILD | WS_VISIBLE;
const DWORD kPush = kChild | WS_TABSTOP;
const DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
const DWORD kRadio = kChild | BS_AUTORADIOBUTTON;
const DWORD kFrame = kChild | BS_GROUPBOX;
const DWORD kCombo = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT;

// Template order; the English figures, then the Japanese ones where they differ.
struct ExpectedControl {
    DWORD id;
    const wchar_t* kind;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    // There is no Japanese height because cy holds for both editions. Size, for example, is at
    // 142, 187 in English and at 137, 188 in Japanese, 10 high in both.
    short jaX, jaY, jaCx;
    const wchar_t* english;
    const wchar_t* japanese;
};

// Rows must stay in template order: they are matched by position, and the two group boxes share
// one id, so an id could not tell them apart.
const ExpectedControl kControls[] = {
    {1, L"BUTTON", kPush | BS_DEFPUSHBUTTON, 0, 217, 166, 52, 14, 217, 166, 52, L"OK", L"OK"},
    {2, L"BUTTON", kPush | BS_PUSHBUTTON, 0, 217, 192, 52, 14, 217, 192, 52, L"Cancel", L"ｷｬﾝｾﾙ"},
    {0xFFFFFFFF, L"BUTTON", kFrame, 0, 206, 10, 69, 68, 206, 10, 69, L"", L"オプション"},
    {IDC_CHECK_TRANSFORM, L"BUTTON", kCheck, 0, 218, 30, 46, 10, 218, 30, 44, L"Transform", L"形状変形"},
    {IDC_CHECK_MOVE, L"BUTTON", kCheck, 0, 218, 52, 51, 11, 218, 52, 51, L"Move", L"原点を移動"},
    {0xFFFFFFFF, L"BUTTON", kFrame, WS_EX_TRANSPARENT, 11, 10, 190, 196, 11, 10, 190, L"Direction", L"参照する方向"},
    {IDC_RADIO_CENTER_OF_GRAVITY, L"BUTTON", kRadio, 0, 48, 35, 75, 11, 48, 35, 53, L"Center of Gravity", L"選択の重心"},
    {IDC_RADIO_LINE, L"BUTTON", kRadio, 0, 48, 65, 47, 11, 48, 65, 47, L"Line", L"直線方向"},
    {IDC_RADIO_FACE, L"BUTTON", kRadio, 0, 48, 95, 47, 10, 48, 95, 47, L"Face", L"法線方向"},
    {IDC_RADIO_MIRROR, L"BUTTON", kRadio, 0, 48, 123, 37, 14, 48, 123, 37, L"Mirror", L"対称"},
    {IDC_CHECK_MIRROR_X, L"BUTTON", kCheck, 0, 93, 125, 18, 10, 93, 125, 18, L"X", L"X"},
    {IDC_CHECK_MIRROR_Y, L"BUTTON", kCheck, 0, 114, 125, 18, 10, 114, 125, 18, L"Y", L"Y"},
    {IDC_CHECK_MIRROR_Z, L"BUTTON", kCheck, 0, 135, 125, 19, 10, 135, 125, 19, L"Z", L"Z"},
    {IDC_RADIO_ANOTHER_LOCAL, L"BUTTON", kRadio, 0, 48, 154, 72, 11, 48, 154, 72, L"Another Local", L"他のローカル座標"},
    {IDC_COMBO_OBJECTS, L"COMBOBOX", kCombo, 0, 83, 170, 95, 198, 83, 170, 95, L"", L""},
    {IDC_CHECK_ROTATE, L"BUTTON", kCheck, 0, 99, 188, 33, 10, 99, 188, 27, L"Rotate", L"回転"},
    {IDC_CHECK_SIZE, L"BUTTON", kCheck, 0, 142, 187, 29, 10, 137, 188, 29, L"Size", L"大きさ"},
};

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else {
            // Six characters and the terminator fit, as a Windows wchar_t has 16 bits and so four
            // hex digits.
            char escaped[8];
            wsprintfA(escaped, "\\u%04x", unsigned(c));
            out += escaped;
        }
    }
    return out;
}

class DialogTemplate101 : public ::testing::TestWithParam<const char*> {};

TEST_P(DialogTemplate101, HasEveryControlWithItsStylesPlaceSizeAndText) {
    const bool japanese = std::string(GetParam()) == "ja";
    HMODULE module = LoadEdition(GetParam());
    ASSERT_NE(module, nullptr) << "the edition's DLL loads as data";
    EXPECT_EQ(Languages(module, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(101)), std::vector<WORD>({kJapanese}))
        << "template 101 exists in Japanese (1041) only";
    const DialogTemplate t = ReadTemplate(module);
    ASSERT_TRUE(t.read) << "an extended template 101 tagged Japanese (1041)";
    EXPECT_EQ(t.style, DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT))
        << "the dialog's styles, nothing added";
    EXPECT_EQ(t.exStyle, 0u) << "no extended style";
    EXPECT_EQ(t.x, 0) << "x";
    EXPECT_EQ(t.y, 0) << "y";
    EXPECT_EQ(t.cx, 287) << "width";
    EXPECT_EQ(t.cy, 217) << "height";
    EXPECT_EQ(Narrow(t.caption), Narrow(japanese ? L"ローカルVossimer" : L"Local Vossimer")) << "caption";
    EXPECT_EQ(Narrow(t.face), Narrow(L"ＭＳ Ｐゴシック")) << "font face in both editions";
    EXPECT_EQ(t.pointSize, 9) << "9 point";
    EXPECT_EQ(t.weight, 0) << "default weight";
    EXPECT_EQ(t.italic, 0) << "not italic";
    EXPECT_EQ(t.charset, 0) << "character set 0";
    // Must be an ASSERT: the loop indexes kControls by the number of controls read, and a longer
    // list would run past the table.
    ASSERT_EQ(t.controls.size(), sizeof kControls / sizeof kControls[0]) << "seventeen controls";
    for (size_t i = 0; i < t.controls.size(); ++i) {
        const TemplateControl& c = t.controls[i];
        const ExpectedControl& e = kControls[i];
        // The cast shows the group boxes' id as -1.
        SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(int(e.id)));
        EXPECT_EQ(c.id, e.id) << "id in template order";
        EXPECT_EQ(Narrow(c.kind), Narrow(e.kind)) << "class";
        EXPECT_EQ(c.style, e.style) << "styles exactly, no WS_GROUP";
        EXPECT_EQ(c.style & WS_GROUP, 0u) << "no control starts a group";
        EXPECT_EQ(c.exStyle, e.exStyle) << "extended style";
        EXPECT_EQ(c.x, japanese ? e.jaX : e.x) << "x";
        EXPECT_EQ(c.y, japanese ? e.jaY : e.y) << "y";
        EXPECT_EQ(c.cx, japanese ? e.jaCx : e.cx) << "width";
        EXPECT_EQ(c.cy, e.cy) << "height";
        EXPECT_EQ(Narrow(c.text), Narrow(japanese ? e.japanese : e.english)) << "text";
    }
    FreeLibrary(module);
}

TEST_P(DialogTemplate101, CarriesTheNinePicturesTaggedJapanese) {
    HMODULE module = LoadEdition(GetParam());
    ASSERT_NE(module, nullptr) << "the edition's DLL loads as data";
    for (const wchar_t* name : {L"MYBMP00", L"MYBMP00OFF", L"MYBMP01", L"MYBMP01OFF", L"MYBMP02", L"MYBMP02OFF",
                                L"MYBMP05", L"MYBMP06", L"MYBMP06OFF"}) {
        SCOPED_TRACE(Narrow(name));
        EXPECT_EQ(Languages(module, MAKEINTRESOURCEW(2), name), std::vector<WORD>({kJapanese}))
            << "the bitmap exists in Japanese (1041) only";
        HRSRC found = FindResourceExW(module, MAKEINTRESOURCEW(2), name, kJapanese);
        ASSERT_NE(found, nullptr) << "a bitmap of that name, tagged 1041";
        // A bitmap resource starts directly with its info header, with no file header before it.
        // The pointer is valid while the module stays loaded, so FreeLibrary comes after the loop.
        const BITMAPINFOHEADER* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, found)));
        ASSERT_NE(header, nullptr) << "its data";
        EXPECT_EQ(header->biWidth, 40) << "40 pixels wide";
        // A positive height means the rows are stored bottom-up; a top-down bitmap would have -40
        // and fail here.
        EXPECT_EQ(header->biHeight, 40) << "40 pixels high";
        EXPECT_EQ(header->biBitCount, 24) << "24 bits per pixel";
        EXPECT_EQ(header->biCompression, DWORD(BI_RGB)) << "uncompressed";
    }
    FreeLibrary(module);
}

INSTANTIATE_TEST_SUITE_P(Editions, DialogTemplate101, ::testing::Values("en", "ja"));

}  // namespace
