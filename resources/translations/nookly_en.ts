<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Nookly</name>
    <message>
        <source>“%1$@”没有可导出的 %2$@ 数据。</source>
        <translation>“%1$@” has no %2$@ data to export.</translation>
    </message>
    <message>
        <source>“%@”不是图像集文件夹，未被替换。</source>
        <translation>“%@” is not an image set folder and was not replaced.</translation>
    </message>
    <message>
        <source>位图</source>
        <translation>Bitmap</translation>
    </message>
    <message>
        <source>关于 Nookly</source>
        <translation>About Nookly</translation>
    </message>
    <message>
        <source>分组括号</source>
        <translation>Group Brackets</translation>
    </message>
    <message>
        <source>原色</source>
        <translation>Original Color</translation>
    </message>
    <message>
        <source>取消全选</source>
        <translation>Deselect All</translation>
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
        <source>导出名称“%@”不能为空，也不能包含“/”。</source>
        <translation>The export name “%@” must not be empty or contain “/”.</translation>
    </message>
    <message>
        <source>已矢量化</source>
        <translation>Vectorized</translation>
    </message>
    <message>
        <source>并排 #%lld</source>
        <translation>Side by Side #%lld</translation>
    </message>
    <message>
        <source>当前预览</source>
        <translation>Current Preview</translation>
    </message>
    <message>
        <source>所有文件</source>
        <translation>All Files</translation>
    </message>
    <message>
        <source>无效的基准尺寸：%@ pt</source>
        <translation>Invalid base size: %@ pt</translation>
    </message>
    <message>
        <source>无法写入文件“%1$@”：%2$@</source>
        <translation>Could not write the file “%1$@”: %2$@</translation>
    </message>
    <message>
        <source>无法创建文件夹“%@”。</source>
        <translation>Could not create the folder “%@”.</translation>
    </message>
    <message>
        <source>无法移除“%@”。</source>
        <translation>Could not remove “%@”.</translation>
    </message>
    <message>
        <source>无法读取源文件“%1$@”：%2$@</source>
        <translation>Could not read the source file “%1$@”: %2$@</translation>
    </message>
    <message>
        <source>显示主窗口</source>
        <translation>Show Main Window</translation>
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
        <source>源 PDF</source>
        <translation>Source PDF</translation>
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
        <source>矢量</source>
        <translation>Vector</translation>
    </message>
    <message>
        <source>退出 Nookly</source>
        <translation>Quit Nookly</translation>
    </message>
    <message>
        <source>选择图标文件</source>
        <translation>Choose Icon Files</translation>
    </message>
    <message>
        <source>选择图标文件夹</source>
        <translation>Choose Icon Folder</translation>
    </message>
</context>
</TS>
