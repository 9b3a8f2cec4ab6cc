import type { Editor } from '@tiptap/core'
import { useEditorState } from '@tiptap/react'
import {
  BoldIcon,
  Heading2Icon,
  Heading3Icon,
  ItalicIcon,
  ListIcon,
  ListOrderedIcon,
  Redo2Icon,
  Undo2Icon,
  type LucideIcon,
} from 'lucide-react'
import { Fragment } from 'react'
import { useTranslation } from 'react-i18next'
import { cn, focusRingClass, Tooltip, TooltipContent, TooltipTrigger } from '../../ui'

interface Tool {
  // Fixed texts with the Mac key symbols, on every platform.
  label: string
  icon: LucideIcon
  active?: (editor: Editor) => boolean
  run: (editor: Editor) => void
}

const groups: Tool[][] = [
  [
    { label: 'Undo (⌘Z)', icon: Undo2Icon, run: (editor) => editor.chain().focus().undo().run() },
    { label: 'Redo (⌘⇧Z)', icon: Redo2Icon, run: (editor) => editor.chain().focus().redo().run() },
  ],
  [
    {
      label: 'Bold (⌘B)',
      icon: BoldIcon,
      active: (editor) => editor.isActive('bold'),
      run: (editor) => editor.chain().focus().toggleBold().run(),
    },
    {
      label: 'Italic (⌘I)',
      icon: ItalicIcon,
      active: (editor) => editor.isActive('italic'),
      run: (editor) => editor.chain().focus().toggleItalic().run(),
    },
  ],
  [
    {
      label: 'Heading 2',
      icon: Heading2Icon,
      active: (editor) => editor.isActive('heading', { level: 2 }),
      run: (editor) => editor.chain().focus().toggleHeading({ level: 2 }).run(),
    },
    {
      label: 'Heading 3',
      icon: Heading3Icon,
      active: (editor) => editor.isActive('heading', { level: 3 }),
      run: (editor) => editor.chain().focus().toggleHeading({ level: 3 }).run(),
    },
  ],
  [
    {
      label: 'Bullet list',
      icon: ListIcon,
      active: (editor) => editor.isActive('bulletList'),
      run: (editor) => editor.chain().focus().toggleBulletList().run(),
    },
    {
      label: 'Numbered list',
      icon: ListOrderedIcon,
      active: (editor) => editor.isActive('orderedList'),
      run: (editor) => editor.chain().focus().toggleOrderedList().run(),
    },
  ],
]

const tools = groups.flat()

/** Undo, redo, marks, headings and lists for the captioner's transcript. */
export function CaptionFormattingToolbar({ editor }: { editor: Editor }) {
  const { t } = useTranslation()
  const pressed = useEditorState({
    editor,
    selector: ({ editor: current }) => tools.map((tool) => tool.active?.(current) ?? false),
  })
  let index = 0
  return (
    <div
      role="toolbar"
      aria-label={t('captioner.formattingToolbarLabel')}
      className="flex flex-wrap items-center gap-0.5 border-b border-border px-2 py-1"
    >
      {groups.map((group, groupIndex) => (
        <Fragment key={groupIndex}>
          {groupIndex > 0 && <span aria-hidden="true" className="mx-1 h-5 w-px bg-border" />}
          {group.map((tool) => {
            const isPressed = pressed[index++] ?? false
            const Icon = tool.icon
            return (
              <Tooltip key={tool.label} delayDuration={400}>
                <TooltipTrigger asChild>
                  <button
                    type="button"
                    aria-label={tool.label}
                    aria-pressed={tool.active ? isPressed : undefined}
                    onMouseDown={(event) => {
                      if (event.button !== 0) return
                      // The editor keeps its focus and selection.
                      event.preventDefault()
                      tool.run(editor)
                    }}
                    onClick={(event) => {
                      // From the keyboard (no pointer press came first).
                      if (event.detail === 0) tool.run(editor)
                    }}
                    className={cn(
                      'inline-flex size-8 items-center justify-center rounded-md hover:bg-muted aria-pressed:bg-primary/15 aria-pressed:text-primary [&_svg]:size-4',
                      focusRingClass,
                    )}
                  >
                    <Icon aria-hidden="true" />
                  </button>
                </TooltipTrigger>
                <TooltipContent side="bottom" sideOffset={4}>
                  {tool.label}
                </TooltipContent>
              </Tooltip>
            )
          })}
        </Fragment>
      ))}
    </div>
  )
}
