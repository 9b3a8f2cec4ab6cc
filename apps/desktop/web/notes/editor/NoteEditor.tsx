import { useCallback, useEffect, useMemo, useRef, useState, type MouseEvent } from 'react'
import { useTranslation } from 'react-i18next'
import type { Content, Editor, JSONContent } from '@tiptap/core'
import { EditorContent, useEditor } from '@tiptap/react'
import { cn, extraSmallQuery, useMediaQuery } from '../../ui'
import { useCollaborationRoom, type CollaborationRoom } from '../collaboration/useCollaborationRoom'
import type { CollaborationRoomOptions } from '../collaboration/roomOptions'
import { AltTextContext, type AltTextContextValue } from '../images/AltTextContext'
import { AltTextGalleryDialog } from '../images/AltTextGalleryDialog'
import { altTextStartIndex, applyAltTexts, listAltTextImages, type AltTextImage } from '../images/altTextImages'
import { activateLinkOnClick, activateLinkOnEnter } from '../links/activateLink'
import { MathInputDialog } from '../math/MathInputDialog'
import {
  applyMathEdit,
  insertInlineMath,
  mathDialogFromSelection,
  type MathDialogState,
  type MathRequest,
} from '../math/mathematics'
import { EditorToolbar } from '../toolbar/EditorToolbar'
import { buildNoteExtensions } from './noteExtensions'
import { stripPastedTextColour } from './stripPastedTextColour'

export interface NoteEditorProps {
  content?: Content
  editable?: boolean
  placeholder?: string
  emptyReadOnlyMessage?: string
  collaboration?: CollaborationRoomOptions
  onUpdate?: (json: JSONContent, html: string) => void
  onEditorReady?: (editor: Editor | null) => void
  onOpenAltTextModalReady?: (open: () => void) => void
  className?: string
  stickySimpleToolbar?: boolean
}

interface GalleryState {
  images: AltTextImage[]
  initialIndex: number
}

/**
 * The rich-text note. With a room it edits the room's shared document (the `content`
 * prop is then ignored); without one the content lives in the editor alone.
 */
export function NoteEditor(props: NoteEditorProps) {
  const room = useCollaborationRoom(props.collaboration)
  // The editor is built only once the room's provider exists, so it binds the shared document from the start.
  if (props.collaboration && (!room.provider || !room.document)) {
    return (
      <div className={cn('flex h-full flex-col', props.className)} data-testid="note-editor" data-state="joining" />
    )
  }
  return <NoteEditorView {...props} room={props.collaboration ? room : null} />
}

function NoteEditorView({
  content = '',
  editable = true,
  placeholder,
  emptyReadOnlyMessage,
  collaboration,
  onUpdate,
  onEditorReady,
  onOpenAltTextModalReady,
  className,
  stickySimpleToolbar = true,
  room,
}: NoteEditorProps & { room: CollaborationRoom | null }) {
  const { t } = useTranslation()
  const isExtraSmall = useMediaQuery(extraSmallQuery)
  const [zoom, setZoom] = useState(100)
  const [isEmpty, setIsEmpty] = useState(true)
  const [mathDialog, setMathDialog] = useState<MathDialogState | null>(null)
  const [gallery, setGallery] = useState<GalleryState | null>(null)
  // Refused writes would be lost: a note the server opened read-only is read-only here too.
  const canEdit = editable && !(room?.readOnly ?? false)

  const latest = useRef({ canEdit, onUpdate, mathDialog })
  latest.current = { canEdit, onUpdate, mathDialog }

  const openMathFromClick = useCallback((request: MathRequest) => {
    if (latest.current.canEdit) setMathDialog({ mode: 'edit', initialLatex: request.latex, request })
  }, [])

  const document = room?.document ?? null
  const provider = room?.provider ?? null
  const userName = collaboration?.user?.name
  const userColour = collaboration?.user?.color
  const notePlaceholder = placeholder ?? t('editor.placeholder')
  const extensions = useMemo(
    () =>
      buildNoteExtensions({
        placeholder: notePlaceholder,
        room: document && provider ? { document, provider, user: { name: userName, color: userColour } } : null,
        onMathClick: openMathFromClick,
      }),
    [document, provider, userName, userColour, notePlaceholder, openMathFromClick],
  )

  const editor = useEditor(
    {
      extensions,
      content: document ? undefined : content,
      editable: canEdit,
      autofocus: false,
      immediatelyRender: true,
      shouldRerenderOnTransaction: false,
      editorProps: {
        attributes: { class: 'outline-none min-h-full h-full', 'aria-label': t('editor.noteLabel') },
        transformPastedHTML: stripPastedTextColour,
        handleDOMEvents: {
          click: (view, event) => activateLinkOnClick(event, view.editable),
          keydown: (_view, event) => activateLinkOnEnter(event),
        },
      },
      onCreate: ({ editor: created }) => setIsEmpty(created.isEmpty),
      onUpdate: ({ editor: changed }) => {
        setIsEmpty(changed.isEmpty)
        latest.current.onUpdate?.(changed.getJSON(), changed.getHTML())
      },
      onTransaction: ({ transaction }) => {
        // An open formula edit follows its formula through everyone's changes.
        const open = latest.current.mathDialog
        if (!transaction.docChanged || open?.mode !== 'edit') return
        const pos = transaction.mapping.map(open.request.pos)
        if (pos !== open.request.pos) setMathDialog({ ...open, request: { ...open.request, pos } })
      },
    },
    [extensions],
  )

  useEffect(() => {
    if (editor && editor.isEditable !== canEdit) editor.setEditable(canEdit)
  }, [editor, canEdit])

  const openAltTextModal = useCallback(
    (_src: string, pos: number) => {
      if (!editor) return
      const images = listAltTextImages(editor.state.doc)
      setGallery({ images, initialIndex: altTextStartIndex(images, pos) })
    },
    [editor],
  )
  const altTextContext = useMemo<AltTextContextValue>(() => ({ openAltTextModal }), [openAltTextModal])

  useEffect(() => {
    if (!editor) return
    onEditorReady?.(editor)
    onOpenAltTextModalReady?.(() => openAltTextModal('', -1))
    return () => onEditorReady?.(null)
    // The callbacks are taken when the editor is built.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [editor])

  const focusAtEnd = (event: MouseEvent<HTMLDivElement>) => {
    if (!editor || editor.isFocused || !canEdit) return
    if (event.target instanceof Node && editor.view.dom.contains(event.target)) return
    editor.commands.focus('end')
  }

  const submitMath = (latex: string) => {
    if (!editor || !mathDialog) return
    if (mathDialog.mode === 'insert') insertInlineMath(editor, latex)
    else applyMathEdit(editor, mathDialog.request, latex)
    setMathDialog(null)
  }

  const showEmptyMessage = !canEdit && emptyReadOnlyMessage !== undefined && isEmpty && (room === null || room.synced)

  return (
    <AltTextContext.Provider value={altTextContext}>
      <div
        data-testid="note-editor"
        data-state="ready"
        className={cn(
          'relative flex h-full min-h-0 flex-col',
          isExtraSmall ? 'overflow-y-auto' : 'overflow-hidden',
          className,
        )}
      >
        {canEdit && (
          <EditorToolbar
            editor={editor}
            zoom={zoom}
            onZoomChange={setZoom}
            {...(room ? { collabStatus: room.status } : {})}
            onInsertMath={() => editor && setMathDialog(mathDialogFromSelection(editor))}
            isExtraSmallViewport={isExtraSmall}
            stickySimpleToolbar={stickySimpleToolbar}
          />
        )}
        <div
          className={cn('relative flex-1', isExtraSmall ? 'min-h-48' : 'min-h-0 overflow-y-auto')}
          onClick={focusAtEnd}
        >
          <div
            className="px-8 py-4"
            style={{ transform: `scale(${zoom / 100})`, transformOrigin: 'top left', width: `${10000 / zoom}%` }}
          >
            <EditorContent editor={editor} className="h-full" />
          </div>
          {!canEdit && emptyReadOnlyMessage !== undefined && (
            <div
              role="status"
              aria-live="polite"
              className="pointer-events-none absolute inset-0 flex items-center justify-center p-4 text-center text-muted-foreground"
            >
              {showEmptyMessage ? emptyReadOnlyMessage : null}
            </div>
          )}
        </div>
      </div>
      {mathDialog && canEdit && (
        <MathInputDialog
          open
          mode={mathDialog.mode}
          kind={mathDialog.mode === 'edit' ? mathDialog.request.kind : 'inline'}
          initialLatex={mathDialog.initialLatex}
          onOpenChange={(open) => !open && setMathDialog(null)}
          onSubmit={submitMath}
        />
      )}
      {gallery && (
        <AltTextGalleryDialog
          open
          images={gallery.images}
          initialIndex={gallery.initialIndex}
          onClose={() => setGallery(null)}
          onSave={(saved) => {
            if (editor) applyAltTexts(editor, saved)
            setGallery(null)
          }}
        />
      )}
    </AltTextContext.Provider>
  )
}
