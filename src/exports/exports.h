// The exported functions of strandloom64, for the tools and tests that call
// them directly. Grouped as in the exports/ sources.
#pragma once

#include <cstdint>

#include "runtime/export_conventions.h"

// Context and frame.
SL_EXPORT void SetMain(std::uint64_t context);
SL_EXPORT std::int32_t iDiffMain(std::uint64_t context);
SL_EXPORT std::int32_t iDiffScene(std::uint64_t context);
SL_EXPORT void REPORT(const char* text, std::int32_t flag);
SL_EXPORT std::int32_t as_pointer(std::int32_t value);
SL_EXPORT std::uint64_t* bl版本(std::uint64_t* slot, std::uint64_t context);
SL_EXPORT std::int32_t iGetData();

// The host build whose record layouts later calls read by (version as
// major * 100 + minor: 280 or 304).
SL_EXPORT std::int32_t iΔ宿主版本(std::int32_t version);

// Hair records and strand tables.
SL_EXPORT void Δinit状态发0(std::uint64_t holder, std::uint64_t system);
SL_EXPORT std::uint64_t Δ凷V发(std::uint64_t system);
SL_EXPORT std::int32_t bΔ空头发G();
SL_EXPORT std::int32_t iΔ多少根毛卩(std::uint64_t system, std::int32_t withChildren);
SL_EXPORT void Δ〇G(std::uint64_t system);
SL_EXPORT void Δ灬G();
SL_EXPORT float fΔ创建粒子毛发1(std::uint64_t holder, std::uint64_t system);

// Hair weights.
SL_EXPORT void ΔΔ毛发权seg(std::uint64_t scalp, std::uint64_t holder, std::uint64_t system, std::int32_t power);
SL_EXPORT void ΔΔ毛发权栋数(std::uint64_t scalp, std::uint64_t holder, std::uint64_t system, std::int32_t power);
SL_EXPORT void ΔΔ毛发权三角形(std::uint64_t scalp, std::uint64_t holder, std::uint64_t system, std::int32_t power);
SL_EXPORT std::int32_t iΔΔ权重面ξ忽略(std::uint64_t scalp, const char* groupName);

// Hair point and face counts.
SL_EXPORT std::int32_t iΔ毛点数Max(std::uint64_t holder, std::uint64_t system, std::int32_t adopt);
SL_EXPORT void Δ毛发点数面数2(std::uint64_t scalp, std::uint64_t holder, std::uint64_t system, std::int32_t weighted);

// Nearest scalp faces and close-hair selection.
SL_EXPORT void Δ初始化V毛序V检测ξ面lastG3(std::int32_t hairCount, std::uint64_t unused, std::uint64_t system);
SL_EXPORT std::int32_t bΔV毛序V检测ξ面lastG是空0(std::uint64_t system);
SL_EXPORT void Δ毛得最近头皮面ξlast3_0(std::uint64_t scalp, std::uint64_t system, std::uint64_t unused,
                                   std::int32_t hairCount, std::uint64_t unused2, float boxLimit,
                                   std::int32_t rebuild);
SL_EXPORT void Δ选择相近点(std::uint64_t system, std::int32_t wholeLongest);
SL_EXPORT void Δ选择相近毛(std::uint64_t scalp, std::uint64_t system, float boxLimit);

// Strip build and output.
SL_EXPORT void ΔΔ毛发构建点面4(std::uint64_t scalp, std::uint64_t strip, std::uint64_t system, std::uint64_t unused,
                          std::int32_t forceNormals, std::int32_t forcePolygons, std::int32_t* roots,
                          std::int32_t* tips, std::int32_t** rowPair, std::int32_t* vertexCount,
                          std::int32_t* edgeCount, std::int32_t* loopCount, std::int32_t* polygonCount);
SL_EXPORT std::int32_t iVertNum凸(std::uint64_t object);
SL_EXPORT std::int32_t iPolyNum凸(std::uint64_t object);
SL_EXPORT void Lf3_co(const float* positions, std::uint64_t object);
SL_EXPORT std::int32_t Lf3_oCoSafe(const float* positions, std::int32_t count, std::uint64_t object);
SL_EXPORT void mp_Lf3(std::uint64_t object, float* centres, std::int32_t world, std::int32_t triangles);
SL_EXPORT void mp_Ψ2f(std::uint64_t object, std::int32_t fanTriangles, const std::uint64_t* records);
SL_EXPORT std::int32_t VM_oDg(std::uint64_t object);
SL_EXPORT std::uint64_t oΔ另1物体指针(std::uint64_t object);
SL_EXPORT void Δ应用点线面(std::uint64_t unused, std::uint64_t mesh);
SL_EXPORT void SetUV(std::uint64_t mesh, std::uint64_t uvSource);
SL_EXPORT float fΔ1毛累长LIB(std::uint64_t particle, float* positions);
SL_EXPORT void Δ创建渐变材质(std::uint64_t unused, std::uint64_t object, std::int32_t hairCount, std::uint64_t unused2);

// Desktop windows, pictures and text. Handles (window procedures, instances,
// windows, bitmaps, device contexts, brushes) are the window system's;
// classRecord is a WNDCLASSEXA, bitmapInfo a BITMAP, drawItem points at a
// DRAWITEMSTRUCT*, rgb holds three ints.
SL_EXPORT std::uint16_t 注册窗口(void* procedure, void* instance, const char* className);
SL_EXPORT std::uint16_t b注册窗口(void* procedure, void* instance, const char* className, std::int32_t iconId,
                               std::int32_t smallIconId, std::int32_t menuId, std::int32_t brushId);
SL_EXPORT std::int32_t i注建窗口(void* procedure, void* classRecord, void** instance, void** window, void** parent,
                              const float* rectangle, const char* title, std::int32_t iconId,
                              std::int32_t smallIconId, std::int32_t menuId, std::int32_t backgroundId,
                              std::uint32_t style, std::int32_t showCommand);
SL_EXPORT void* hbmp图(const char* path);
SL_EXPORT void 绘1图(const char** path, std::int32_t* x, std::int32_t* y, void* bitmapInfo, void** bitmap,
                     void** windowDc, void** memoryDc, void** window);
SL_EXPORT bool b图_囗(const char* path, void** drawItem, void** cache, void** brush);
SL_EXPORT std::int32_t 画字(const char* text, std::int32_t* x, std::int32_t* y, void** window, void** dcCache,
                          const std::int32_t* rgb, std::int32_t* mode);
// The last window title and class name of i注建窗口, exported as data.
SL_EXPORT char s窗口[64];
SL_EXPORT char s类名[64];

// Files, folders and the shell. Destinations are 260-byte buffers.
SL_EXPORT char* 选件(const char* kind, char* destination);
SL_EXPORT std::int32_t 选夹(char* destination);
SL_EXPORT std::intptr_t 开1夹(const char* path, std::uint64_t unused1, std::uint64_t unused2, std::uint64_t unused3);
SL_EXPORT void 开1网页(const char* address);
SL_EXPORT std::int32_t i目录丨文件(const char* path);
SL_EXPORT void 建目录卩(const char* path);
