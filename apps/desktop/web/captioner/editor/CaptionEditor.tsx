import Collaboration from '@tiptap/extension-collaboration'
import StarterKit from '@tiptap/starter-kit'
import { EditorContent, useEditor } from '@tiptap/react'
import { useEffect, useImperativeHandle, useRef, type CSSProperties, type Ref } from 'react'
import type * as Y from 'yjs'
import { cn } from '../../ui'
import { transcriptField } from '../room/roomLayout'
import { appendCaptionLine, transcriptHtml } from './appendCaptionLine'
import { CaptionFormattingToolbar } from './CaptionFormattingToolbar'

export interface CaptionEditorHandle {
  appendText(text: string): void
  /** The transcript as HTML; empty while it holds no text. */
  getHTML(): string
  scrollToBottom(): void
}

export interface CaptionEditorProps {
  ydoc: Y.Doc
  editable?: boolean
  onUpdate?: () => void
  className?: string
  style?: CSSProperties
  /** The line still being recognised, shown under the transcript. */
  partialText?: string
  ref?: Ref<CaptionEditorHandle>
}

// Fixed texts, the same in every language.
const editableLabel = 'Caption transcript — editable'
const readOnlyLabel = 'Caption transcript'

/** The caption room's transcript: editable with its toolbar for the captioner, read-only elsewhere. */
export function CaptionEditor({
  ydoc,
  editable = true,
  onUpdate,
  className,
  style,
  partialText,
  ref,
}: CaptionEditorProps) {
  const onUpdateRef = useRef(onUpdate)
  onUpdateRef.current = onUpdate
  const scrollRef = useRef<HTMLDivElement>(null)
  const editableRef = useRef(editable)
  editableRef.current = editable

  const editor = useEditor(
    {
      extensions: [
        StarterKit.configure({ undoRedo: false }),
        Collaboration.configure({ document: ydoc, field: transcriptField }),
      ],
      editable,
      autofocus: editable ? 'end' : false,
      immediatelyRender: true,
      shouldRerenderOnTransaction: false,
      editorProps: {
        // Read at every update of the view, so they follow a change of `editable`.
        attributes: () => ({
          'aria-label': editableRef.current ? editableLabel : readOnlyLabel,
          spellcheck: editableRef.current ? 'true' : 'false',
          class: 'outline-none min-h-full [&_p]:my-1 leading-relaxed',
        }),
      },
      onUpdate: () => onUpdateRef.current?.(),
    },
    [ydoc],
  )

  useEffect(() => {
    if (!editor || editor.isEditable === editable) return
    editor.setEditable(editable)
  }, [editor, editable])

  useImperativeHandle(
    ref,
    () => ({
      appendText: (text) => {
        if (editor) appendCaptionLine(editor, text)
      },
      getHTML: () => transcriptHtml(editor),
      scrollToBottom: () => {
        const area = scrollRef.current
        area?.scrollTo?.({ top: area.scrollHeight, behavior: 'smooth' })
      },
    }),
    [editor],
  )

  return (
    <div className={cn('flex min-h-0 flex-col', className)} style={style}>
      {editable && editor && <CaptionFormattingToolbar editor={editor} />}
      <div ref={scrollRef} data-caption-scroll="" className="min-h-0 flex-1 overflow-y-auto">
        <EditorContent editor={editor} className="min-h-full select-text" />
        {partialText ? (
          <p
            aria-hidden="true"
            data-caption-partial=""
            className="pointer-events-none mb-4 ml-2 border-l-2 border-primary pl-3 italic opacity-50 select-none"
          >
            {partialText}
          </p>
        ) : null}
      </div>
    </div>
  )
}
