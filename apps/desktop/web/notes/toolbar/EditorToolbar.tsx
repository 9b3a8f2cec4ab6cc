import { useState, type ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import type { Editor } from '@tiptap/core'
import {
  BoldIcon,
  CodeIcon,
  HighlighterIcon,
  ImageIcon,
  ItalicIcon,
  LinkIcon,
  ListChecksIcon,
  ListIcon,
  ListOrderedIcon,
  MinusIcon,
  PaletteIcon,
  QuoteIcon,
  Redo2Icon,
  SigmaIcon,
  SlidersHorizontalIcon,
  StrikethroughIcon,
  SubscriptIcon,
  SuperscriptIcon,
  TextAlignCenterIcon,
  TextAlignEndIcon,
  TextAlignJustifyIcon,
  TextAlignStartIcon,
  UnderlineIcon,
  Undo2Icon,
} from 'lucide-react'
import { cn, TooltipProvider } from '../../ui'
import type { CollaborationStatus } from '../collaboration/roomOptions'
import { insertImageFromFile, pickImage } from '../images/insertImageFromFile'
import { CollaborationStatusBadge } from './CollaborationStatusBadge'
import { ColourPopover } from './ColourPopover'
import {
  fontSizeOptions,
  headingOptions,
  highlightColourOptions,
  textColourOptions,
  zoomOptions,
} from './editorOptions'
import { LinkInputPopover } from './LinkInputPopover'
import { ToolbarButton } from './ToolbarButton'
import { ToolbarDropdown } from './ToolbarDropdown'
import { useToolbarState } from './useToolbarState'

export interface EditorToolbarProps {
  editor: Editor | null
  zoom: number
  onZoomChange: (percent: number) => void
  collabStatus?: CollaborationStatus
  onInsertMath: () => void
  isExtraSmallViewport?: boolean
  stickySimpleToolbar?: boolean
}

function Separator() {
  return <span className="mx-1 h-5 w-px bg-border" aria-hidden="true" />
}

function Group({ children }: { children: ReactNode }) {
  return <div className="flex items-center">{children}</div>
}

/** The formatting bar above an editable note: the everyday controls, or all of them in advanced mode. */
export function EditorToolbar({
  editor,
  zoom,
  onZoomChange,
  collabStatus,
  onInsertMath,
  isExtraSmallViewport = false,
  stickySimpleToolbar = true,
}: EditorToolbarProps) {
  const { t } = useTranslation()
  const state = useToolbarState(editor)
  const [linkOpen, setLinkOpen] = useState(false)
  const [advanced, setAdvanced] = useState(false)
  if (!editor || !state) return null
  const chain = () => editor.chain().focus()
  const sticky = isExtraSmallViewport && !advanced && stickySimpleToolbar

  const submitLink = (url: string) => {
    if (url === '') return
    chain().extendMarkRange('link').setLink({ href: url }).run()
  }

  return (
    <TooltipProvider delayDuration={400}>
      <section
        aria-label={t('editor.formattingBarLabel')}
        className={cn(
          'flex flex-wrap items-center gap-y-1 rounded-lg border border-border bg-card px-2 py-1',
          sticky ? 'sticky top-0 z-10 mx-4 mb-4' : 'm-4',
        )}
      >
        <Group>
          <ToolbarButton
            icon={Undo2Icon}
            label={t('editor.undo')}
            disabled={!state.canUndo}
            onClick={() => chain().undo().run()}
          />
          <ToolbarButton
            icon={Redo2Icon}
            label={t('editor.redo')}
            disabled={!state.canRedo}
            onClick={() => chain().redo().run()}
          />
        </Group>
        <Separator />
        <Group>
          <span className="px-1 text-xs text-muted-foreground" aria-hidden="true">
            {t('editor.fontSizeCaption')}
          </span>
          <ToolbarDropdown
            id="note-font-size"
            label={t('editor.fontSize')}
            value={state.fontSize.replace(/pt$/, '')}
            options={fontSizeOptions}
            onChange={(size) => chain().setFontSize(size).run()}
          />
        </Group>
        <Separator />
        <Group>
          <ToolbarButton
            icon={BoldIcon}
            label={t('editor.bold')}
            isActive={state.bold}
            onClick={() => chain().toggleBold().run()}
          />
          <ToolbarButton
            icon={ItalicIcon}
            label={t('editor.italic')}
            isActive={state.italic}
            onClick={() => chain().toggleItalic().run()}
          />
          <ToolbarButton
            icon={UnderlineIcon}
            label={t('editor.underline')}
            isActive={state.underline}
            onClick={() => chain().toggleUnderline().run()}
          />
        </Group>
        <Separator />
        <Group>
          <ToolbarButton
            icon={ListIcon}
            label={t('editor.bulletList')}
            isActive={state.bulletList}
            onClick={() => chain().toggleBulletList().run()}
          />
          <ToolbarButton
            icon={ListOrderedIcon}
            label={t('editor.numberedList')}
            isActive={state.orderedList}
            onClick={() => chain().toggleOrderedList().run()}
          />
        </Group>
        <Separator />
        <div className="relative">
          <ToolbarButton
            icon={LinkIcon}
            label={t('editor.insertLink')}
            isActive={state.link}
            onClick={() => (state.link ? chain().extendMarkRange('link').unsetLink().run() : setLinkOpen(true))}
          />
          <LinkInputPopover isOpen={linkOpen} onClose={() => setLinkOpen(false)} onSubmit={submitLink} />
        </div>
        <Separator />
        <ToolbarButton icon={SigmaIcon} label={t('editor.insertMath')} onClick={onInsertMath} />
        {advanced && (
          <>
            <Separator />
            <Group>
              <span className="px-1 text-xs text-muted-foreground" aria-hidden="true">
                {t('editor.headingsCaption')}
              </span>
              <ToolbarDropdown
                id="note-heading"
                label={t('editor.heading')}
                value={state.heading === null ? 'Normal' : `H${state.heading}`}
                options={headingOptions}
                onChange={(choice) =>
                  choice === 'paragraph'
                    ? chain().setParagraph().run()
                    : chain()
                        .toggleHeading({ level: Number(choice) as 1 | 2 | 3 })
                        .run()
                }
              />
            </Group>
            <Separator />
            <Group>
              <ToolbarButton
                icon={StrikethroughIcon}
                label={t('editor.strikethrough')}
                isActive={state.strike}
                onClick={() => chain().toggleStrike().run()}
              />
              <ColourPopover
                icon={HighlighterIcon}
                label={t('editor.highlight')}
                isActive={state.highlight}
                swatchPrefix={t('editor.highlight')}
                options={highlightColourOptions}
                removeLabel={t('editor.removeHighlight')}
                onChoose={(color) => chain().toggleHighlight({ color }).run()}
                onRemove={() => chain().unsetHighlight().run()}
              />
              <ColourPopover
                icon={PaletteIcon}
                label={t('editor.textColour')}
                swatchPrefix={t('editor.textColour')}
                options={textColourOptions}
                removeLabel={t('editor.removeColour')}
                onChoose={(color) => chain().setColor(color).run()}
                onRemove={() => chain().unsetColor().run()}
              />
            </Group>
            <Separator />
            <Group>
              <ToolbarButton
                icon={SubscriptIcon}
                label={t('editor.subscript')}
                isActive={state.subscript}
                onClick={() => chain().toggleSubscript().run()}
              />
              <ToolbarButton
                icon={SuperscriptIcon}
                label={t('editor.superscript')}
                isActive={state.superscript}
                onClick={() => chain().toggleSuperscript().run()}
              />
            </Group>
            <Separator />
            <Group>
              <ToolbarButton
                icon={TextAlignStartIcon}
                label={t('editor.alignLeft')}
                isActive={state.align === 'left'}
                onClick={() => chain().setTextAlign('left').run()}
              />
              <ToolbarButton
                icon={TextAlignCenterIcon}
                label={t('editor.alignCenter')}
                isActive={state.align === 'center'}
                onClick={() => chain().setTextAlign('center').run()}
              />
              <ToolbarButton
                icon={TextAlignEndIcon}
                label={t('editor.alignRight')}
                isActive={state.align === 'right'}
                onClick={() => chain().setTextAlign('right').run()}
              />
              <ToolbarButton
                icon={TextAlignJustifyIcon}
                label={t('editor.justify')}
                isActive={state.align === 'justify'}
                onClick={() => chain().setTextAlign('justify').run()}
              />
            </Group>
            <Separator />
            <Group>
              <ToolbarButton
                icon={ListChecksIcon}
                label={t('editor.taskList')}
                isActive={state.taskList}
                onClick={() => chain().toggleTaskList().run()}
              />
              <ToolbarButton
                icon={QuoteIcon}
                label={t('editor.blockquote')}
                isActive={state.blockquote}
                onClick={() => chain().toggleBlockquote().run()}
              />
              <ToolbarButton
                icon={CodeIcon}
                label={t('editor.codeBlock')}
                isActive={state.codeBlock}
                onClick={() => chain().toggleCodeBlock().run()}
              />
              <ToolbarButton
                icon={MinusIcon}
                label={t('editor.horizontalRule')}
                onClick={() => chain().setHorizontalRule().run()}
              />
            </Group>
            <Separator />
            <ToolbarButton
              icon={ImageIcon}
              label={t('editor.insertImage')}
              onClick={() => pickImage((file) => void insertImageFromFile(editor, file))}
            />
          </>
        )}
        <div className="flex-1" />
        <Group>
          <ToolbarButton
            icon={SlidersHorizontalIcon}
            label={advanced ? t('editor.simpleToolbar') : t('editor.advancedToolbar')}
            isActive={advanced}
            onClick={() => setAdvanced((was) => !was)}
          />
          <span className="px-1 text-xs text-muted-foreground" aria-hidden="true">
            {t('editor.zoom')}
          </span>
          <ToolbarDropdown
            id="note-zoom"
            label={t('editor.zoom')}
            value={`${zoom}%`}
            options={zoomOptions}
            openDirection="up"
            onChange={(choice) => onZoomChange(Number(choice))}
          />
          {collabStatus !== undefined && <CollaborationStatusBadge status={collabStatus} />}
        </Group>
      </section>
    </TooltipProvider>
  )
}
