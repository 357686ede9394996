#pragma once
// Drawing handles. Like HWND they are ids, never pointers: each value is
// handed out once, and a stale or foreign handle is looked up, found missing
// and ignored. The typed handles convert to HGDIOBJ implicitly (as with the
// old platform's strict handles); the way back is a static_cast.

struct HDC__;
using HDC = HDC__*;

struct HGDIOBJ__ {};
using HGDIOBJ = HGDIOBJ__*;
struct HBITMAP__ : HGDIOBJ__ {};
using HBITMAP = HBITMAP__*;
struct HPALETTE__ : HGDIOBJ__ {};
using HPALETTE = HPALETTE__*;
struct HPEN__ : HGDIOBJ__ {};
using HPEN = HPEN__*;
struct HBRUSH__ : HGDIOBJ__ {};
using HBRUSH = HBRUSH__*;
struct HFONT__ : HGDIOBJ__ {};
using HFONT = HFONT__*;
struct HRGN__ : HGDIOBJ__ {};
using HRGN = HRGN__*;

struct HMETAFILE__;
using HMETAFILE = HMETAFILE__*;
