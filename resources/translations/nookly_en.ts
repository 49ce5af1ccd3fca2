<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Nookly</name>
    <message>
        <source>%2$@：临时文件夹“%1$@”未能移除</source>
        <translation>%2$@: the temporary folder “%1$@” could not be removed</translation>
    </message>
    <message>
        <source>%2$@：新的图像集已写入，但旧图像集未能完全移除，剩余部分在“%1$@”</source>
        <translation>%2$@: the new image set is written, but the old one could not be removed entirely; what is left of it is at “%1$@”</translation>
    </message>
    <message>
        <source>%2$@：无法写入文件“%1$@”</source>
        <translation>%2$@: could not write the file “%1$@”</translation>
    </message>
    <message>
        <source>%2$@：无法创建文件夹“%1$@”</source>
        <translation>%2$@: could not create the folder “%1$@”</translation>
    </message>
    <message>
        <source>%2$@：无法移除“%1$@”</source>
        <translation>%2$@: could not remove “%1$@”</translation>
    </message>
    <message>
        <source>%2$@：无法读取源文件“%1$@”</source>
        <translation>%2$@: could not read the source file “%1$@”</translation>
    </message>
    <message>
        <source>%lld</source>
        <translation>%lld</translation>
    </message>
    <message numerus="yes">
        <source>%lld 项</source>
        <translation>
            <numerusform>%lld item</numerusform>
            <numerusform>%lld items</numerusform>
        </translation>
    </message>
    <message>
        <source>@1x 基准</source>
        <translation>@1x Base</translation>
    </message>
    <message>
        <source>Kalmora 官网</source>
        <translation>Kalmora Website</translation>
    </message>
    <message>
        <source>Nookly</source>
        <translation>Nookly</translation>
    </message>
    <message>
        <source>Nookly 帮助</source>
        <translation>Nookly Help</translation>
    </message>
    <message>
        <source>SVG → PDF 转换失败</source>
        <translation>SVG → PDF conversion failed</translation>
    </message>
    <message>
        <source>SVG 小数位数。越低文件越小，越高越精确。推荐 8。</source>
        <translation>Decimals in the SVG. Lower gives smaller files, higher more precision. Recommended: 8.</translation>
    </message>
    <message>
        <source>appName</source>
        <translation>Nookly</translation>
    </message>
    <message>
        <source>appTagline</source>
        <translation>Preview, compare and export icons in a real menu bar</translation>
    </message>
    <message>
        <source>appearance.dark</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>appearance.light</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>clearAll</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>clearAllSessionsConfirm</source>
        <translation>Clear the whole session history?</translation>
    </message>
    <message>
        <source>clearAllSessionsDetail</source>
        <translation>Every remembered session is removed. The icon files themselves are not touched. This cannot be undone.</translation>
    </message>
    <message>
        <source>clearAllSessionsHelp</source>
        <translation>Remove every session from the history</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>english</source>
        <translation>English</translation>
    </message>
    <message>
        <source>export.batch.count.format</source>
        <translation>Batch Export (%lld)…</translation>
    </message>
    <message numerus="yes">
        <source>export.batch.done.format</source>
        <translation>
            <numerusform>✓ Exported %lld imageset to %@</numerusform>
            <numerusform>✓ Exported %lld imagesets to %@</numerusform>
        </translation>
    </message>
    <message>
        <source>export.batch.overwriteConfirm.format</source>
        <translation>%@
Exporting will overwrite the existing files.</translation>
    </message>
    <message>
        <source>export.bitmap.pixelSizes.format</source>
        <translation>→ %1$lld/%2$lld/%3$lld px</translation>
    </message>
    <message>
        <source>followSystem</source>
        <translation>Follow System</translation>
    </message>
    <message>
        <source>gotIt</source>
        <translation>Got It</translation>
    </message>
    <message>
        <source>interfaceLanguage</source>
        <translation>Interface language</translation>
    </message>
    <message>
        <source>language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>noSessionsHint</source>
        <translation>No sessions yet. Files you add to the library appear here.</translation>
    </message>
    <message>
        <source>outputDirectory</source>
        <translation>Output Folder</translation>
    </message>
    <message>
        <source>outputDirectoryHint</source>
        <translation>Used when no batch export folder has been remembered.</translation>
    </message>
    <message>
        <source>preview.checkedCount.format</source>
        <translation>%lld / %lld checked</translation>
    </message>
    <message>
        <source>preview.compareCount.format</source>
        <translation>%lld compared</translation>
    </message>
    <message numerus="yes">
        <source>preview.iconCount.format</source>
        <translation>
            <numerusform>%lld icon</numerusform>
            <numerusform>%lld icons</numerusform>
        </translation>
    </message>
    <message>
        <source>preview.menuBarHeight.format</source>
        <translation>Height %lld pt</translation>
    </message>
    <message>
        <source>preview.selectedCount.format</source>
        <translation>%lld selected</translation>
    </message>
    <message>
        <source>pt 是菜单栏中的逻辑高度，宽度由原图比例自动计算</source>
        <translation>pt is the logical height in the menu bar; the width follows the image’s proportions</translation>
    </message>
    <message>
        <source>recentSessions</source>
        <translation>Recent Sessions</translation>
    </message>
    <message>
        <source>removeFromHistory</source>
        <translation>Remove from History</translation>
    </message>
    <message>
        <source>renderSize.actual.format</source>
        <translation>Actual size about %lld × %lld pt</translation>
    </message>
    <message>
        <source>restore</source>
        <translation>Restore</translation>
    </message>
    <message numerus="yes">
        <source>sessionRestoredSummary</source>
        <translation>
            <numerusform>Restored %lld file, %lld missing</numerusform>
            <numerusform>Restored %lld files, %lld missing</numerusform>
        </translation>
    </message>
    <message>
        <source>simplifiedChinese</source>
        <translation>Simplified Chinese</translation>
    </message>
    <message>
        <source>skippedFilesHint</source>
        <translation>Files that were moved, renamed or deleted were skipped.</translation>
    </message>
    <message>
        <source>summary.generate.format</source>
        <translation>Creates %@.imageset/</translation>
    </message>
    <message>
        <source>takesEffectAfterReopen</source>
        <translation>Takes effect the next time Nookly starts.</translation>
    </message>
    <message>
        <source>vectorize.source.format</source>
        <translation>Source: %@ (%@)</translation>
    </message>
    <message>
        <source>“%1$@”没有可导出的 %2$@ 数据。</source>
        <translation>“%1$@” has no %2$@ data to export.</translation>
    </message>
    <message>
        <source>“%@”不是图像集文件夹，未被替换。</source>
        <translation>“%@” is not an image set folder and was not replaced.</translation>
    </message>
    <message>
        <source>“%@”已经存在。要替换它吗？</source>
        <translation>“%@” already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>“%@”的文件在载入后已被更改或移走；请重新添加后再导出。</source>
        <translation>The file of “%@” was changed or moved after it was loaded; add it again to export it.</translation>
    </message>
    <message>
        <source>• 平滑曲线：贝塞尔样条（默认，适合大多数图标）
• 折线：多边形锐利角点（pixel art 风格）
• 像素：逐像素方块（复古 8-bit）</source>
        <translation>• Smooth Curves: Bézier splines (default, suits most icons)
• Polyline: polygons with sharp corners (pixel-art style)
• Pixels: one square per pixel (retro 8-bit)</translation>
    </message>
    <message>
        <source>✓ 已导出：%@</source>
        <translation>✓ Exported: %@</translation>
    </message>
    <message>
        <source>✗ %@</source>
        <translation>✗ %@</translation>
    </message>
    <message>
        <source>丢弃小于该值的孤立色块。过高会丢失细节。推荐 4。</source>
        <translation>Drops isolated patches smaller than this. Too high loses detail. Recommended: 4.</translation>
    </message>
    <message>
        <source>产品主页</source>
        <translation>Product Page</translation>
    </message>
    <message>
        <source>仅 color 模式生效。推荐 6。</source>
        <translation>Only used in colour mode. Recommended: 6.</translation>
    </message>
    <message>
        <source>从列表移除</source>
        <translation>Remove from List</translation>
    </message>
    <message>
        <source>会话历史…</source>
        <translation>Session History…</translation>
    </message>
    <message>
        <source>位图</source>
        <translation>Bitmap</translation>
    </message>
    <message>
        <source>位图 → PNG @1x/@2x/@3x</source>
        <translation>Bitmap → PNG @1x/@2x/@3x</translation>
    </message>
    <message>
        <source>保留原始颜色，不随菜单栏变色</source>
        <translation>Keeps its original colours, whatever the menu bar’s appearance</translation>
    </message>
    <message>
        <source>值越大段合并越多，越小越碎。推荐 45。</source>
        <translation>Higher merges more segments, lower leaves them fragmented. Recommended: 45.</translation>
    </message>
    <message>
        <source>值越小越多尖角，越大越流畅。推荐 60。</source>
        <translation>Lower gives more sharp corners, higher smoother lines. Recommended: 60.</translation>
    </message>
    <message>
        <source>值越小越贴轮廓，但路径更多。推荐 4。</source>
        <translation>Lower follows the outline more closely but gives more path data. Recommended: 4.</translation>
    </message>
    <message>
        <source>像素</source>
        <translation>Pixels</translation>
    </message>
    <message>
        <source>像素检视</source>
        <translation>Pixel Inspection</translation>
    </message>
    <message>
        <source>像素检视倍率</source>
        <translation>Pixel Inspection Zoom</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>关于 Nookly</source>
        <translation>About Nookly</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>分段长度</source>
        <translation>Segment Length</translation>
    </message>
    <message>
        <source>分组括号</source>
        <translation>Group Brackets</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>加入菜单栏显示与批量导出</source>
        <translation>Show in the menu bar and include in batch export</translation>
    </message>
    <message>
        <source>单色显示，自动适配浅色与深色菜单栏</source>
        <translation>Shown in one colour, adapting to light and dark menu bars</translation>
    </message>
    <message>
        <source>原始位图</source>
        <translation>Original Bitmap</translation>
    </message>
    <message>
        <source>原始尺寸</source>
        <translation>Original Size</translation>
    </message>
    <message>
        <source>原色</source>
        <translation>Original Color</translation>
    </message>
    <message>
        <source>去斑点</source>
        <translation>Speckle Filter</translation>
    </message>
    <message>
        <source>反转</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>反转顺序</source>
        <translation>Reverse Order</translation>
    </message>
    <message>
        <source>反选</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>取消全选</source>
        <translation>Deselect All</translation>
    </message>
    <message>
        <source>叠加比较</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>图标</source>
        <translation>Icons</translation>
    </message>
    <message>
        <source>图标尺寸</source>
        <translation>Icon Size</translation>
    </message>
    <message>
        <source>图标文件</source>
        <translation>Icon Files</translation>
    </message>
    <message>
        <source>图标高度</source>
        <translation>Icon Height</translation>
    </message>
    <message>
        <source>在真实菜单栏中预览、比较与导出图标。</source>
        <translation>Preview, compare and export icons in a real menu bar.</translation>
    </message>
    <message>
        <source>在菜单栏图标组两端显示括号</source>
        <translation>Show brackets at both ends of the menu-bar icon group</translation>
    </message>
    <message>
        <source>宽图已按比例缩放</source>
        <translation>Wide image scaled to fit</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>导出 imageset</source>
        <translation>Export imageset</translation>
    </message>
    <message>
        <source>导出…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>导出名称“%@”不能为空，也不能包含“/”。</source>
        <translation>The export name “%@” must not be empty or contain “/”.</translation>
    </message>
    <message>
        <source>导出当前项…</source>
        <translation>Export Current Item…</translation>
    </message>
    <message numerus="yes">
        <source>导出所选 %lld 个图标…</source>
        <translation>
            <numerusform>Export %lld Selected Icon…</numerusform>
            <numerusform>Export %lld Selected Icons…</numerusform>
        </translation>
    </message>
    <message>
        <source>导出所选图标…</source>
        <translation>Export Selected Icons…</translation>
    </message>
    <message>
        <source>导出此项…</source>
        <translation>Export This Item…</translation>
    </message>
    <message>
        <source>导出选项</source>
        <translation>Export Options</translation>
    </message>
    <message>
        <source>将清空已载入的图标列表（不会删除磁盘文件）。</source>
        <translation>The list of loaded icons will be cleared (files on disk are not deleted).</translation>
    </message>
    <message>
        <source>已是矢量格式</source>
        <translation>Already a vector format</translation>
    </message>
    <message>
        <source>已矢量化</source>
        <translation>Vectorized</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>平滑曲线</source>
        <translation>Smooth Curves</translation>
    </message>
    <message>
        <source>并排 #%lld</source>
        <translation>Side by Side #%lld</translation>
    </message>
    <message>
        <source>开源</source>
        <translation>Open Source</translation>
    </message>
    <message>
        <source>当前预览</source>
        <translation>Current Preview</translation>
    </message>
    <message>
        <source>快速预览效果</source>
        <translation>See at a glance how they look</translation>
    </message>
    <message numerus="yes">
        <source>恢复会话 %lld 个文件</source>
        <translation>
            <numerusform>Restore session of %lld file</numerusform>
            <numerusform>Restore session of %lld files</numerusform>
        </translation>
    </message>
    <message>
        <source>恢复最近会话</source>
        <translation>Restore Recent Session</translation>
    </message>
    <message>
        <source>批量导出</source>
        <translation>Batch Export</translation>
    </message>
    <message>
        <source>把输入当作单色二值图追踪。菜单栏模板图标应保持开启。</source>
        <translation>Traces the input as a one-colour black-and-white image. Keep it on for menu-bar template icons.</translation>
    </message>
    <message>
        <source>折线</source>
        <translation>Polyline</translation>
    </message>
    <message>
        <source>拖入文件</source>
        <translation>Drop Files Here</translation>
    </message>
    <message>
        <source>拖入文件或文件夹开始</source>
        <translation>Drop files or folders to start</translation>
    </message>
    <message>
        <source>拖动滑块后开始追踪</source>
        <translation>Drag a slider to start tracing</translation>
    </message>
    <message>
        <source>拷贝</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>按名称升序</source>
        <translation>Sort by Name, Ascending</translation>
    </message>
    <message>
        <source>按名称降序</source>
        <translation>Sort by Name, Descending</translation>
    </message>
    <message>
        <source>排序方式</source>
        <translation>Sort By</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>文件信息</source>
        <translation>File Info</translation>
    </message>
    <message>
        <source>无 SVG 字节的候选会自动降级为 PDF</source>
        <translation>Icons without SVG data fall back to PDF</translation>
    </message>
    <message>
        <source>无效的基准尺寸：%@ pt</source>
        <translation>Invalid base size: %@ pt</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>View</translation>
    </message>
    <message>
        <source>显示主窗口</source>
        <translation>Show Main Window</translation>
    </message>
    <message>
        <source>显示放大后的菜单栏像素</source>
        <translation>Shows the menu bar pixels enlarged</translation>
    </message>
    <message>
        <source>曲线模式</source>
        <translation>Curve Mode</translation>
    </message>
    <message>
        <source>更改…</source>
        <translation>Change…</translation>
    </message>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>最近会话</source>
        <translation>Recent Sessions</translation>
    </message>
    <message>
        <source>未选择图标</source>
        <translation>No icon selected</translation>
    </message>
    <message>
        <source>来源</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>样条拼接</source>
        <translation>Splice Threshold</translation>
    </message>
    <message>
        <source>格式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>模板图标</source>
        <translation>Template Icon</translation>
    </message>
    <message>
        <source>正在导出 %lld / %lld…</source>
        <translation>Exporting %lld / %lld…</translation>
    </message>
    <message>
        <source>正在载入 %lld / %lld…</source>
        <translation>Loading %lld / %lld…</translation>
    </message>
    <message>
        <source>没有位图</source>
        <translation>No bitmap icons</translation>
    </message>
    <message>
        <source>没有矢量图</source>
        <translation>No vector icons</translation>
    </message>
    <message>
        <source>浅色</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>浅色背景</source>
        <translation>Light Background</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>深色背景</source>
        <translation>Dark Background</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>添加图标…</source>
        <translation>Add Icons…</translation>
    </message>
    <message>
        <source>添加文件…</source>
        <translation>Add Files…</translation>
    </message>
    <message>
        <source>添加文件夹…</source>
        <translation>Add Folder…</translation>
    </message>
    <message>
        <source>添加矢量候选</source>
        <translation>Add Vector Candidate</translation>
    </message>
    <message>
        <source>源 PDF</source>
        <translation>Source PDF</translation>
    </message>
    <message>
        <source>源 PDF 无 SVG，仅 PDF 可用</source>
        <translation>The source PDF has no SVG; only PDF is available</translation>
    </message>
    <message>
        <source>源 PNG</source>
        <translation>Source PNG</translation>
    </message>
    <message>
        <source>源 SVG</source>
        <translation>Source SVG</translation>
    </message>
    <message>
        <source>源·位图</source>
        <translation>Source · Bitmap</translation>
    </message>
    <message>
        <source>源·矢量PDF</source>
        <translation>Source · Vector PDF</translation>
    </message>
    <message>
        <source>源·矢量SVG</source>
        <translation>Source · Vector SVG</translation>
    </message>
    <message>
        <source>源文件</source>
        <translation>Source File</translation>
    </message>
    <message>
        <source>版本 %@</source>
        <translation>Version %@</translation>
    </message>
    <message numerus="yes">
        <source>目标目录已有 %lld 个同名 imageset</source>
        <translation>
            <numerusform>The folder already has %lld imageset of the same name</numerusform>
            <numerusform>The folder already has %lld imagesets of the same names</numerusform>
        </translation>
    </message>
    <message>
        <source>矢量</source>
        <translation>Vector</translation>
    </message>
    <message>
        <source>矢量化…</source>
        <translation>Vectorize…</translation>
    </message>
    <message>
        <source>矢量化失败：%@</source>
        <translation>Vectorization failed: %@</translation>
    </message>
    <message>
        <source>矢量化预览 · ombrel</source>
        <translation>Vectorize Preview · ombrel</translation>
    </message>
    <message>
        <source>矢量图</source>
        <translation>Vector</translation>
    </message>
    <message>
        <source>矢量图 → PDF/SVG imageset</source>
        <translation>Vector → PDF/SVG imageset</translation>
    </message>
    <message>
        <source>矢量格式</source>
        <translation>Vector Format</translation>
    </message>
    <message>
        <source>矢量结果</source>
        <translation>Vector Result</translation>
    </message>
    <message>
        <source>移除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>移除所有图标…</source>
        <translation>Remove All Icons…</translation>
    </message>
    <message>
        <source>移除所有图标？</source>
        <translation>Remove all icons?</translation>
    </message>
    <message>
        <source>移除所有已载入图标（不删除磁盘文件）</source>
        <translation>Remove all loaded icons (files on disk are not deleted)</translation>
    </message>
    <message numerus="yes">
        <source>移除所选 %lld 项</source>
        <translation>
            <numerusform>Remove %lld Selected Item</numerusform>
            <numerusform>Remove %lld Selected Items</numerusform>
        </translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>线条粗细</source>
        <translation>Stroke Thickness</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>羽化</source>
        <translation>Feather</translation>
    </message>
    <message>
        <source>联系支持</source>
        <translation>Contact Support</translation>
    </message>
    <message>
        <source>联系支持…</source>
        <translation>Contact Support…</translation>
    </message>
    <message>
        <source>覆盖导出</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>角点阈值</source>
        <translation>Corner Threshold</translation>
    </message>
    <message>
        <source>计算中…</source>
        <translation>Computing…</translation>
    </message>
    <message>
        <source>设为当前预览</source>
        <translation>Set as Current Preview</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>设置…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>路径精度</source>
        <translation>Path Precision</translation>
    </message>
    <message>
        <source>转换</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>载入示例</source>
        <translation>Load Samples</translation>
    </message>
    <message>
        <source>输出目录</source>
        <translation>Output Folder</translation>
    </message>
    <message>
        <source>追踪中…</source>
        <translation>Tracing…</translation>
    </message>
    <message>
        <source>追踪为矢量路径，预览后添加为候选</source>
        <translation>Trace into vector paths, preview, then add as a candidate</translation>
    </message>
    <message>
        <source>追踪前加粗（正）或变细（负）笔画。推荐 0。</source>
        <translation>Thickens (positive) or thins (negative) strokes before tracing. Recommended: 0.</translation>
    </message>
    <message>
        <source>追踪前反转亮度（黑↔白）。仅在源图明暗与预期相反时开启。</source>
        <translation>Inverts brightness (black ↔ white) before tracing. Turn it on only when the source's light and dark are the wrong way round.</translation>
    </message>
    <message>
        <source>追踪前轻微模糊，平滑锯齿边缘。过高丢细节。推荐 0–1。</source>
        <translation>Blurs slightly before tracing to smooth jagged edges. Too high loses detail. Recommended: 0–1.</translation>
    </message>
    <message>
        <source>退出 Nookly</source>
        <translation>Quit Nookly</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>选择 %@ 用于菜单栏显示与批量导出</source>
        <translation>Select %@ for the menu bar and batch export</translation>
    </message>
    <message>
        <source>选择位图图标后可矢量化</source>
        <translation>Select a bitmap icon to vectorize it</translation>
    </message>
    <message>
        <source>选择图标文件</source>
        <translation>Choose Icon Files</translation>
    </message>
    <message>
        <source>选择图标文件夹</source>
        <translation>Choose Icon Folder</translation>
    </message>
    <message>
        <source>选择批量导出目录</source>
        <translation>Choose the Batch Export Folder</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>重置参数</source>
        <translation>Reset Parameters</translation>
    </message>
    <message>
        <source>隐私政策</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>颜色精度</source>
        <translation>Colour Precision</translation>
    </message>
    <message>
        <source>黑白模式</source>
        <translation>Black and White</translation>
    </message>
    <message>
        <source>（暂无）</source>
        <translation>(None)</translation>
    </message>
</context>
</TS>
