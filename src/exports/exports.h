// The exported functions of strandloom64, for the tools and tests that call
// them directly. Grouped as in the exports/ sources.
#pragma once

#include <cstdint>

#include "overlay/draw_lists.h"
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
// The threads the hair exports' loops run on (threads <= 0: the machine's
// hardware threads); gives the count in effect. One runs them in order.
SL_EXPORT std::int32_t iΔ线程数(std::int32_t threads);

// Hair records and strand tables.
SL_EXPORT void Δinit状态发0(std::uint64_t holder, std::uint64_t system);
SL_EXPORT std::uint64_t Δ凷V发(std::uint64_t system);
SL_EXPORT std::uint64_t uΔ曲线毛发(std::uint64_t curves, const float* positions, std::int32_t pointCount,
                                  const std::int32_t* offsets, std::int32_t curveCount);
// Releases the hair source of a Curves data-block and the tables kept
// for it; gives 1 when there was one.
SL_EXPORT std::int32_t bΔ放曲线毛发(std::uint64_t curves);
// Strips from plain arrays, for callers without host records:
// the scalp (3 floats a vertex, faceCount + 1 face offsets into the corner
// vertices, an optional 16-float world matrix), its vertex groups (one weight
// a vertex), the hairs (3 floats a point, hairCount + 1 offsets) and the
// settings by name (kind 0 int, 1 float, 2 text); a build that writes five
// counts (vertices, edges, corners, faces, index-list entries); a take into
// arrays of exactly those sizes (any may be null), which drops the strips;
// and a release of everything held. Each gives 1, or 0 with a report.
SL_EXPORT std::int32_t iΔ数组头皮(const float* positions, std::int32_t vertexCount, const std::int32_t* faceOffsets,
                                 std::int32_t faceCount, const std::int32_t* cornerVerts, std::int32_t cornerCount,
                                 const float* worldMatrix);
SL_EXPORT std::int32_t iΔ数组头皮组(const char* name, const float* weights, std::int32_t vertexCount);
SL_EXPORT std::int32_t iΔ数组毛发(const float* points, std::int32_t pointCount, const std::int32_t* offsets,
                                 std::int32_t hairCount);
SL_EXPORT std::int32_t iΔ数组设置(const char* name, std::int32_t kind, double number, const char* text);
SL_EXPORT std::int32_t iΔ数组建条(std::int32_t weightedRows, std::int32_t* counts);
// The build with the random draws (random sides, closed strips, the face
// search's) seeded by the caller, so that the same inputs and seed give the
// same strips; iΔ数组建条 seeds them from the clock, as the add-on does.
SL_EXPORT std::int32_t iΔ数组建条种(std::int32_t weightedRows, std::uint64_t seed, std::int32_t* counts);
SL_EXPORT std::int32_t iΔ数组取条(const std::int32_t* counts, float* positions, std::int32_t* edges,
                                 std::int32_t* faceOffsets, std::int32_t* faceKinds, std::int32_t* cornerVerts,
                                 float* cornerUvs, std::int32_t* roots, std::int32_t* tips, std::int32_t* firstRow,
                                 std::int32_t* secondRow);
SL_EXPORT std::int32_t bΔ数组放();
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

// Object hierarchy cache.
SL_EXPORT void 凷o(std::uint64_t context);
SL_EXPORT void 重凷o(std::uint64_t context);
SL_EXPORT void 凷Base(std::uint64_t context, std::int32_t reset);
SL_EXPORT void Δ检查重填Mo物baceG(std::uint64_t object, std::uint64_t context);
SL_EXPORT void ΔΔ灬父子层级SLIB();
SL_EXPORT void 十1o(std::uint64_t object, std::uint64_t context);
SL_EXPORT void 链1o(std::uint64_t object, std::uint64_t context);
SL_EXPORT void 一1o(std::uint64_t object, std::uint64_t scene);
SL_EXPORT std::int32_t i凷空o(std::uint64_t context, std::uint64_t object);
SL_EXPORT std::int32_t i凷空1场o(std::uint64_t scene, std::uint64_t object);
SL_EXPORT std::int32_t 卩o(std::uint64_t object);
SL_EXPORT std::uint64_t Mo父VpareG巜();

// Subtree queries, visibility and selection; the selected objects.
SL_EXPORT std::uint64_t* VoPushChild(std::uint64_t* slot, std::uint64_t object, std::int32_t deep);
SL_EXPORT std::int32_t iΔ有无效物pare(std::uint64_t object);
SL_EXPORT void 显子数(std::uint64_t object, std::uint64_t context, std::uint64_t unused, std::int32_t* counts);
SL_EXPORT void 隐显o属性(std::uint64_t object, std::uint64_t context, std::int32_t mode, std::int32_t subtree,
                     std::int32_t self);
SL_EXPORT void Θ(std::uint64_t object, std::uint64_t context, std::int32_t children, std::int32_t self,
                 std::int32_t unhide, std::int32_t render, std::int32_t redraw);
SL_EXPORT void LinkO(std::uint64_t context, std::uint64_t object, std::int32_t skipMap);
SL_EXPORT void UnlinkO(std::uint64_t context);
SL_EXPORT void outline_delete_hierarchy(std::uint64_t unused, std::uint64_t scene, std::uint64_t base);
SL_EXPORT void 卩泄漏();
SL_EXPORT void 隐显o();
SL_EXPORT std::uint64_t* selected_objects(std::uint64_t* slot, std::uint64_t context);

// ID property exports and the stored name.
SL_EXPORT std::int32_t i1属性(std::uint64_t context);
SL_EXPORT std::int32_t i〇属性(std::uint64_t context);
SL_EXPORT std::int32_t i属性检测(std::uint64_t context);
SL_EXPORT std::int32_t 卩属性(const char* name, std::uint64_t slot);
SL_EXPORT void ΔΔ创建字典属性(std::uint64_t unused, std::uint64_t block);
SL_EXPORT std::int32_t SetNameS(const char* text);
SL_EXPORT std::int32_t GetNameS(char* buffer);

// Bone roll, bone matrices and inversions. Matrices are the caller's float
// arrays, column by column: nine floats for a 3x3, sixteen for a 4x4.
SL_EXPORT float mat3_to_vec_roll_EXP(const float* matrix, float* outVec, float* outRoll);
SL_EXPORT float f33_axis丶roll(const float* matrix, float* outVec, float* outRoll);
SL_EXPORT float fΔ计算pb骨roll(std::uint64_t channel);
SL_EXPORT float Δ应用pb骨roll(const float* matrix, std::uint64_t bone);
SL_EXPORT void Δ得pb骨bone_mat(std::uint64_t channel, float* out);
SL_EXPORT std::int32_t ΔΔ反转f44一为f44二(const float* source, float* inverse);
SL_EXPORT void Δ逆矩阵(std::uint64_t object);
SL_EXPORT std::int32_t ΔΔ物体三(std::uint64_t any, std::uint64_t value, std::uint64_t unused, std::uint64_t unused2);
SL_EXPORT void ΔΔ骨骼三物体3(std::uint64_t restHead, std::uint64_t poseHead, std::uint64_t unused, std::uint64_t pose,
                          std::uint64_t channelMatrix, std::uint64_t rest, std::uint64_t unused2,
                          std::uint64_t channel);

// Bone chain alignment.
SL_EXPORT void Δ一pb骨对齐世界(std::uint64_t channel);
SL_EXPORT void Δ二pb骨对齐地面(std::uint64_t first, std::uint64_t second);
SL_EXPORT void Δ三pb骨对齐(std::uint64_t unused, std::uint64_t unused2, std::uint64_t first, std::uint64_t second,
                       std::uint64_t third);
SL_EXPORT void Δ3eb骨对齐roll(std::uint64_t first, std::uint64_t second, std::uint64_t third, const char* axis);

// Overlay draw lists: definition, blanking, copy-out. Sizes arrive as pairs
// of int32 of which the second is read.
SL_EXPORT void py_定义画数(const std::int32_t* pointPair, const std::int32_t* segmentPair,
                       const std::int32_t* polylinePair, std::int32_t markerCapacity, std::int32_t triangleCapacity,
                       std::int32_t quadCapacity, std::int32_t faceCapacity);
SL_EXPORT void py_定义曲线画数(const std::int32_t* pointPair, const std::int32_t* segmentPair,
                         const std::int32_t* polylinePair, std::int32_t mainCapacity, std::int32_t unused,
                         std::int32_t unused2, std::int32_t faceCapacity);
SL_EXPORT void py_定义V曲线画数();
SL_EXPORT void py_定义画数2d(std::int32_t n);
SL_EXPORT void Δ定义画圆数();
SL_EXPORT void 〇画(std::int32_t keep);
SL_EXPORT void 〇画dr(std::int32_t keep);
SL_EXPORT void 〇画艹dr();
SL_EXPORT void 巜画点(sl::overlay::DrawPoints* destination);
SL_EXPORT void 巜画线(sl::overlay::DrawLines* destination);
SL_EXPORT void 巜画厶(sl::overlay::DrawPolys* destination);
SL_EXPORT void 巜画囗(sl::overlay::DrawPolys* destination);
SL_EXPORT void 巜V段序V2一一绑彡画G(const std::int32_t* count, const sl::overlay::EntryList* source);
SL_EXPORT std::uint8_t 停止仌(std::uint8_t v);

// Overlay projection into the caller's buffers (float entries; colours RGBA).
SL_EXPORT void 下上画bl(std::int32_t* dotCount, float* dots, float* dotColour, std::int32_t* segmentCount,
                     float* segments, float* segmentColour, std::int32_t* polylineCount, float* polylines,
                     float* polylineColour, std::int32_t* triangleCount, float* triangles, std::int32_t* quadCount,
                     float* quads, std::int32_t* faceCount, float* faces);
SL_EXPORT void 下上画1丅一乛(std::int32_t slot, std::int32_t* dotCounts, float* dots, float* dotColour,
                        std::int32_t* segmentCounts, float* segments, float* segmentColour,
                        std::int32_t* polylineCounts, float* polylines, float* polylineColour);
SL_EXPORT void 下上曲线画(std::int32_t* dotCounts, float* dots1, float* dotColour1, float* dots2, float* dotColour2,
                      float* dots3, float* dotColour3, float* dots4, float* dotColour4, std::int32_t* segmentCount,
                      float* segments, float* segmentColour, std::int32_t* polylineCounts, float* polylines1,
                      float* polylineColour1, float* polylines2, float* polylineColour2, float* polylines3,
                      float* polylineColour3, float* polylines4, float* polylineColour4, std::int32_t* faceCount,
                      float* faces);
SL_EXPORT void 下上圆画(std::int32_t* dotCounts, float* dots1, float* dotColour1, std::int32_t* segmentCounts,
                     float* segments1, float* segmentColour1, float* dots2, float* dotColour2, float* segments2,
                     float* segmentColour2, float* dots3, float* dotColour3, float* segments3, float* segmentColour3,
                     float* dots4, float* dotColour4, float* segments4, float* segmentColour4);
SL_EXPORT void 下上点厶画(std::int32_t* markerCount, float* markers);
SL_EXPORT void 下上数画(std::int32_t* count, float* numbers, std::int32_t project);
SL_EXPORT void 下上字画(std::int32_t* count, float* entries, char* textSlots, std::int32_t raw);

// Node-editor overlay and small drawing helpers.
SL_EXPORT void Δ载入v2dLIB(std::uint64_t context, std::int32_t reload);
SL_EXPORT void 下上一一画2d(std::uint64_t context, std::int32_t* count, std::int32_t* lines);
SL_EXPORT float 工_q(float* q);
SL_EXPORT float f图点灰(const float* rgba, std::int32_t invert);
SL_EXPORT void 图点值(const std::uint32_t* image, const std::uint32_t* width, const std::uint32_t* position,
                    std::uint32_t* out);

// View projection helpers on the bound 3D view.
SL_EXPORT void region_2d_to_vector_3d(std::uint64_t context, float* out);
SL_EXPORT void region_2d_to_location_3d(std::uint64_t context, const float* depthPoint, float* out, float* outUp,
                                        std::int32_t* outMouse);
SL_EXPORT void Δ鼠镜位(std::uint64_t context, const std::int32_t* mouse, float* out, float* outViewInverse,
                     float clamp);
SL_EXPORT void location_3d_to_region_2d凸(std::uint64_t region, std::uint64_t view, const float* point, float* out);
SL_EXPORT std::int32_t b凷rv3d(std::uint64_t context, std::int32_t force);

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

// Mesh queries, UV loading and mesh buffers. Output arrays are sized by the
// caller from the same mesh's counts (three floats per vertex or fan
// triangle, 16 for a matrix).
SL_EXPORT std::int32_t i面数(std::uint64_t object);
SL_EXPORT std::int32_t i三角面数(std::uint64_t object);
SL_EXPORT void mv_Lf3(std::uint64_t object, std::int32_t world, float* out);
SL_EXPORT void o_f16(const std::uint64_t* cell, float* out);
SL_EXPORT void Δ合并物体增加点数(std::uint64_t object, std::int32_t copies, std::int32_t* vertices, std::int32_t* edges,
                            std::int32_t* loops, std::int32_t* polygons);
SL_EXPORT void GetUV(std::uint64_t mesh, std::int32_t fan);
SL_EXPORT void ΔΔΔ收集面丅丄(std::uint64_t object, std::int32_t store, std::int32_t world, std::uint64_t unused,
                           float* centres, float* normals);
SL_EXPORT void 重属性网(std::uint64_t mesh, std::int32_t derive, std::uint64_t unused, std::uint64_t unused2,
                     std::int32_t select);
SL_EXPORT void 凵meshG凸();

// Gradient rectangle fill: a cell holding the HDC, a rectangle of four int32
// (x, y, width, height), count ARGB colours and their positions. Gives the
// GDI+ status.
SL_EXPORT std::int32_t 囗凷(const std::uint64_t* dcCell, const std::int32_t* rect, const std::uint32_t* colours,
                           const float* positions, const std::int32_t* count);

// Debug printing.
SL_EXPORT void PTSKco(std::uint64_t object, std::int32_t index);
SL_EXPORT void PT另物名(std::uint64_t object);
SL_EXPORT void PT多边形(std::uint64_t object, std::uint64_t unused, std::uint64_t unused2);
SL_EXPORT void PT数组属性记录(std::uint64_t object);
SL_EXPORT void PT物f44(std::uint64_t object, std::uint64_t unused);
SL_EXPORT void ΔPTbpc(std::uint64_t channel);
SL_EXPORT std::int32_t ΔPT物体(std::uint64_t object);
SL_EXPORT void PTMoVpareBaseG凸(std::uint64_t map, std::uint64_t unused);
SL_EXPORT void PTMoVparePbG(std::uint64_t map, std::uint64_t unused);
SL_EXPORT std::int32_t iΔ打印次数();
