import {
  BookmarkPlusIcon,
  CopyIcon,
  NotebookPenIcon,
  SearchIcon,
  SparklesIcon,
  Volume2Icon,
  type LucideIcon,
} from 'lucide-react'
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import { useOnboardingStore } from '../../core/stores'
import type { RewriteTone } from '../../core/records'
import { cn, Tooltip, TooltipContent, TooltipTrigger } from '../../ui'
import type { DefineResult, OnText } from '../api/aiText'
import { SelectionResultDialog, type SelectionResult } from './SelectionResultDialog'
import {
  definitionHtml,
  definitionText,
  isTextSurface,
  paragraphHtml,
  selectionActions,
  selectionKind,
  toolbarPlacement,
  type Placement,
  type TextSurface,
} from './selectionRules'
import { WritingToolsPopover } from './WritingToolsPopover'

const log = createLogger('SelectionToolbar')
const hideDelayMs = 200
const textButtonClass =
  'flex items-center gap-1 rounded-md px-2 py-1 text-xs hover:bg-muted focus-visible:outline-2 focus-visible:outline-ring'
const iconButtonClass = 'flex size-7 items-center justify-center rounded-md hover:bg-muted focus-visible:outline-2'

export interface SelectionToolbarProps {
  containerRef: RefObject<HTMLElement | null>
  readOnlyMode?: boolean
  /** Puts HTML into the notes; true (or a promise of it) once the notes applied it. */
  onAddToNotes?: (html: string) => boolean | Promise<boolean>
  addToNotesDisabled?: boolean
  onBookmark?: () => void
  onDefine?: (text: string, signal: AbortSignal) => Promise<DefineResult>
  onSimplify?: (text: string, onText: OnText, signal: AbortSignal) => Promise<{ simplifiedText: string }>
  onRewrite?: (
    text: string,
    variant: RewriteTone,
    onText: OnText,
    signal: AbortSignal,
  ) => Promise<{ rewrittenText: string }>
  onProofread?: (text: string, onText: OnText, signal: AbortSignal) => Promise<{ correctedText: string }>
  onReplaceSelection?: (text: string) => void
  handleReadAloud?: (text: string) => void
}

interface Shown {
  text: string
  surface: TextSurface
  position: Placement
}

function surfaceOf(node: Node): string | null {
  const element = node.nodeType === Node.TEXT_NODE ? node.parentElement : (node as Element)
  return element?.closest('[data-surface]')?.getAttribute('data-surface') ?? null
}

/** The floating toolbar over selected text: define, simplify, writing tools, read, copy, add to notes, bookmark. */
export function SelectionToolbar(props: SelectionToolbarProps) {
  const { containerRef, readOnlyMode = false, onAddToNotes, addToNotesDisabled = false, onBookmark } = props
  const { onDefine, onSimplify, onRewrite, onProofread, onReplaceSelection, handleReadAloud } = props
  const { t } = useTranslation()
  const [shown, setShown] = useState<Shown | null>(null)
  const [loading, setLoading] = useState(false)
  const [streaming, setStreaming] = useState(false)
  const [result, setResult] = useState<SelectionResult | null>(null)
  const [dialogOpen, setDialogOpen] = useState(false)
  const toolbarRef = useRef<HTMLDivElement>(null)
  const hideTimer = useRef<ReturnType<typeof setTimeout> | null>(null)
  const popoverOpen = useRef(false)
  const request = useRef<AbortController | null>(null)
  const focusBefore = useRef<HTMLElement | null>(null)

  const keepsShowing = () => {
    if (popoverOpen.current) return true
    const focused = document.activeElement
    return Boolean(focused && (toolbarRef.current?.contains(focused) || focused.closest('[data-selection-result]')))
  }
  const hideUnlessKept = useCallback(() => {
    if (!keepsShowing()) setShown(null)
  }, [])
  const clearAndHide = () => {
    window.getSelection()?.removeAllRanges()
    setShown(null)
  }

  useEffect(() => {
    const onSelectionChange = () => {
      const selection = window.getSelection()
      const container = containerRef.current
      if (!selection || selection.isCollapsed || selection.rangeCount === 0) {
        if (hideTimer.current) clearTimeout(hideTimer.current)
        hideTimer.current = setTimeout(hideUnlessKept, hideDelayMs)
        return
      }
      const text = selection.toString().trim()
      if (text === '') {
        hideUnlessKept()
        return
      }
      const range = selection.getRangeAt(0)
      if (!container || !container.contains(range.commonAncestorContainer)) return
      const surface = surfaceOf(range.commonAncestorContainer)
      if (!isTextSurface(surface)) {
        hideUnlessKept()
        return
      }
      if (hideTimer.current) clearTimeout(hideTimer.current)
      const position = toolbarPlacement(range.getBoundingClientRect(), container.getBoundingClientRect(), 0)
      setShown({ text, surface, position })
    }
    document.addEventListener('selectionchange', onSelectionChange)
    return () => {
      document.removeEventListener('selectionchange', onSelectionChange)
      if (hideTimer.current) clearTimeout(hideTimer.current)
      request.current?.abort()
    }
  }, [containerRef, hideUnlessKept])

  // Once drawn, the toolbar's own width keeps it inside the container.
  useLayoutEffect(() => {
    const toolbar = toolbarRef.current
    const container = containerRef.current
    const selection = window.getSelection()
    if (!shown || !toolbar || !container || !selection || selection.rangeCount === 0) return
    const placed = toolbarPlacement(
      selection.getRangeAt(0).getBoundingClientRect(),
      container.getBoundingClientRect(),
      toolbar.offsetWidth,
    )
    if (placed.left !== shown.position.left || placed.top !== shown.position.top)
      setShown({ ...shown, position: placed })
  }, [shown, containerRef])

  const buttons = () => Array.from(toolbarRef.current?.querySelectorAll<HTMLButtonElement>('button') ?? [])
  // Mod+\ reaches the toolbar, except while the tour runs, when no shortcut acts.
  const tourRunning = useOnboardingStore((tour) => tour.running)
  useEffect(() => {
    if (!shown || tourRunning) return
    const onKey = (event: KeyboardEvent) => {
      if (event.key === '\\' && (event.ctrlKey || event.metaKey)) {
        event.preventDefault()
        focusBefore.current = document.activeElement as HTMLElement | null
        buttons()[0]?.focus()
      }
    }
    document.addEventListener('keydown', onKey)
    return () => document.removeEventListener('keydown', onKey)
  }, [shown, tourRunning])

  const onToolbarKey = (event: React.KeyboardEvent) => {
    const all = buttons()
    const at = all.indexOf(document.activeElement as HTMLButtonElement)
    if (event.key === 'Escape') {
      setShown(null)
      focusBefore.current?.focus()
      return
    }
    const backwards = event.key === 'ArrowLeft' || (event.key === 'Tab' && event.shiftKey)
    if (!backwards && event.key !== 'ArrowRight' && event.key !== 'Tab') return
    event.preventDefault()
    const next = (at + (backwards ? -1 : 1) + all.length) % all.length
    all[next]?.focus()
  }

  // Said once the notes, here or in their pop-out, applied it.
  const add = async (html: string): Promise<boolean> => {
    if (!onAddToNotes) return false
    if (addToNotesDisabled) {
      toast.error(t('session.openNotesFirst'))
      return false
    }
    if (await onAddToNotes(html)) {
      toast.success(t('session.addedToNotes'))
      return true
    }
    toast.error(t('session.notesNotReady'))
    return false
  }

  // "Copied" only once the clipboard has taken the text.
  const copy = async (text: string) => {
    try {
      await navigator.clipboard.writeText(text)
    } catch (error) {
      log.warn('Failed to copy selected text', error)
      toast.error(t('session.copyFailed'))
      return
    }
    toast.success(t('session.copiedToClipboard'))
  }

  const resetDialog = () => {
    request.current?.abort()
    request.current = null
    setDialogOpen(false)
    setResult(null)
    setLoading(false)
    setStreaming(false)
  }

  const runDefine = async (text: string) => {
    if (!onDefine) return
    request.current?.abort()
    const current = new AbortController()
    request.current = current
    setDialogOpen(true)
    setLoading(true)
    setStreaming(false)
    setResult(null)
    try {
      const data = await onDefine(text, current.signal)
      if (request.current === current) setResult({ type: 'define', data })
    } catch (error) {
      if (current.signal.aborted) return
      log.warn('Failed to define selected text', error)
      toast.error(t('aiTools.requestFailed'))
      if (request.current === current) resetDialog()
    } finally {
      if (request.current === current) setLoading(false)
    }
  }

  const runSimplify = async (text: string) => {
    if (!onSimplify) return
    request.current?.abort()
    const current = new AbortController()
    request.current = current
    setDialogOpen(true)
    setLoading(true)
    setStreaming(true)
    setResult(null)
    const onText = (partial: string) => {
      if (request.current !== current) return
      setLoading(false)
      setResult({ type: 'simplify', data: { simplifiedText: partial } })
    }
    try {
      const data = await onSimplify(text, onText, current.signal)
      if (request.current === current) setResult({ type: 'simplify', data })
    } catch (error) {
      if (current.signal.aborted) return
      log.warn('Failed to simplify selected text', error)
      toast.error(t('aiTools.requestFailed'))
      if (request.current === current) resetDialog()
    } finally {
      if (request.current === current) {
        setLoading(false)
        setStreaming(false)
      }
    }
  }

  const commit = async (text: string): Promise<boolean> => {
    if (shown?.surface === 'personal-notes' && onReplaceSelection) {
      onReplaceSelection(text)
      clearAndHide()
      return true
    }
    if (!(await add(paragraphHtml(text)))) return false
    clearAndHide()
    return true
  }

  const withTip = (label: string, button: ReactNode) => (
    <Tooltip key={label}>
      <TooltipTrigger asChild>{button}</TooltipTrigger>
      <TooltipContent>{label}</TooltipContent>
    </Tooltip>
  )
  const textButton = (label: string, Icon: LucideIcon, onClick: () => void) =>
    withTip(
      label,
      <button type="button" className={textButtonClass} onClick={onClick}>
        <Icon className="size-4" aria-hidden />
        <span>{label}</span>
      </button>,
    )
  const iconButton = (label: string, Icon: LucideIcon, onClick: () => void, dimmed = false) =>
    withTip(
      label,
      <button
        type="button"
        aria-label={label}
        className={cn(iconButtonClass, dimmed && 'opacity-50')}
        onClick={onClick}
      >
        <Icon className="size-4" aria-hidden />
      </button>,
    )

  const dialog = (
    <SelectionResultDialog
      open={dialogOpen}
      loading={loading}
      streaming={streaming}
      result={result}
      onClose={resetDialog}
      onRegenerate={() => {
        if (!shown) return
        void (result?.type === 'define' ? runDefine(shown.text) : runSimplify(shown.text))
      }}
      onCopy={(text) => void copy(text)}
      onCopyDefinition={(definition) => void copy(definitionText(definition))}
      onAddDefinition={onAddToNotes ? (definition) => void add(definitionHtml(definition)) : undefined}
      onAccept={
        onReplaceSelection || onAddToNotes
          ? (text) => {
              if (shown?.surface === 'personal-notes' && onReplaceSelection) {
                onReplaceSelection(text)
                resetDialog()
              } else void add(paragraphHtml(text)).then((added) => added && resetDialog())
            }
          : undefined
      }
    />
  )

  if (!shown) return dialog
  const allowed = selectionActions(shown.surface, selectionKind(shown.text))
  const leading = [
    allowed.has('define') && onDefine && textButton(t('aiTools.define'), SearchIcon, () => void runDefine(shown.text)),
    onSimplify && textButton(t('aiTools.simplify'), SparklesIcon, () => void runSimplify(shown.text)),
    allowed.has('writingTools') && (onRewrite || onProofread) && (
      <WritingToolsPopover
        key="writing-tools"
        selectedText={shown.text}
        triggerClassName={textButtonClass}
        onOpenChange={(open) => (popoverOpen.current = open)}
        onRewrite={onRewrite}
        onProofread={onProofread}
        onCommit={commit}
      />
    ),
    handleReadAloud && textButton(t('session.readAloud'), Volume2Icon, () => handleReadAloud(shown.text)),
  ].filter(Boolean)

  return (
    <>
      <div
        ref={toolbarRef}
        role="toolbar"
        aria-label={t('session.textSelectionToolbar')}
        className="absolute z-50 flex -translate-x-1/2 items-center gap-1 rounded-lg border bg-popover p-1 shadow-md"
        style={{ top: shown.position.top, left: shown.position.left }}
        onMouseDown={(event) => event.preventDefault()}
        onKeyDown={onToolbarKey}
      >
        {leading}
        {leading.length > 0 && <span role="separator" className="mx-1 h-5 w-px bg-border" />}
        {iconButton(t('session.copyBookmarkText'), CopyIcon, () => {
          void copy(shown.text)
          clearAndHide()
        })}
        {allowed.has('addToNotes') &&
          onAddToNotes &&
          iconButton(
            addToNotesDisabled ? t('session.openNotesFirst') : t('session.addToNotes'),
            NotebookPenIcon,
            () => void add(paragraphHtml(shown.text)).then((added) => added && clearAndHide()),
            addToNotesDisabled,
          )}
        {!readOnlyMode &&
          onBookmark &&
          iconButton(t('session.addBookmark'), BookmarkPlusIcon, () => {
            onBookmark()
            clearAndHide()
          })}
      </div>
      {dialog}
    </>
  )
}
