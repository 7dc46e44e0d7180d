#pragma once

#include <QtGlobal>

#include <cstddef>

// What a ticket plugin can print, as readTicketPluginInfo reports it:
// fourteen signed 32-bit integers, 56 bytes, in this order. A flag counts as
// "supported" only when it is exactly 1; company switching counts from 1 up.
struct PluginInfo
{
    qint32 reserved = 0;           // never read
    qint32 width = 0;              // ticket width in pixels
    qint32 height = 0;             // ticket height in pixels
    qint32 datePrint = 0;          // 1 = the date can be printed
    qint32 timePrint = 0;          // 1 = the time can be printed
    qint32 routePrint = 0;         // 1 = the route number can be printed
    qint32 stopNamePrint = 0;      // 1 = the stop name can be printed
    qint32 barcodePrint = 0;       // 1 = barcodes are printed
    qint32 barcodeCount = 0;       // number of barcodes
    qint32 maxRoute = 0;           // highest route number that can be set
    qint32 barcodeRouteMethod = 0; // 1 = sequential numbering, else route number with an outbound/return flag
    qint32 stopRangeFirst = 0;     // stop recognition range, first
    qint32 stopRangeLast = 0;      // stop recognition range, last
    qint32 companySwitch = 0;      // 1 or more = company names can be switched
};
static_assert(sizeof(PluginInfo) == 56);
static_assert(offsetof(PluginInfo, width) == 4);
static_assert(offsetof(PluginInfo, barcodePrint) == 28);
static_assert(offsetof(PluginInfo, maxRoute) == 36);
static_assert(offsetof(PluginInfo, barcodeRouteMethod) == 40);
static_assert(offsetof(PluginInfo, companySwitch) == 52);

// A calendar date and time laid out as the Windows SYSTEMTIME record: eight
// unsigned 16-bit fields. The day of the week counts from 0 for Sunday.
struct SystemTime
{
    quint16 wYear = 0;
    quint16 wMonth = 0;
    quint16 wDayOfWeek = 0;
    quint16 wDay = 0;
    quint16 wHour = 0;
    quint16 wMinute = 0;
    quint16 wSecond = 0;
    quint16 wMilliseconds = 0;
};
static_assert(sizeof(SystemTime) == 16);
static_assert(offsetof(SystemTime, wDay) == 6);
