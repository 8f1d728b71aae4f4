<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English singular and plural forms of the texts that count something ("1 line", "2 lines"). Texts
     without a count need no entry: the text in the code is the English one. -->
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>HistoryPresentation</name>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ItemCount</name>
    <message numerus="yes">
        <source>%n items</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MetadataText</name>
    <message numerus="yes">
        <source>%n lines</source>
        <translation>
            <numerusform>%n line</numerusform>
            <numerusform>%n lines</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n characters</source>
        <translation>
            <numerusform>%n character</numerusform>
            <numerusform>%n characters</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PasteListModel</name>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SidebarModel</name>
    <message numerus="yes">
        <source>%1, %n items</source>
        <translation>
            <numerusform>%1, %n item</numerusform>
            <numerusform>%1, %n items</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SnippetsDetailViewController</name>
    <message numerus="yes">
        <source>%n Snippets Selected</source>
        <translation>
            <numerusform>%n Snippet Selected</numerusform>
            <numerusform>%n Snippets Selected</numerusform>
        </translation>
    </message>
</context>
</TS>
