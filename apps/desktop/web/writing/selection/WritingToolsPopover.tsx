import {
  BriefcaseIcon,
  CheckIcon,
  ChevronDownIcon,
  CoffeeIcon,
  LightbulbIcon,
  LoaderCircleIcon,
  Maximize2Icon,
  Minimize2Icon,
  RefreshCwIcon,
  SpellCheckIcon,
  WandSparklesIcon,
  type LucideIcon,
} from 'lucide-react'
import { useEffect, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import type { RewriteTone } from '../../core/records'
import { createLogger } from '../../core/logger'
import { Button, cn, Popover, PopoverContent, PopoverTrigger } from '../../ui'
import type { OnText } from '../api/aiText'

const log = createLogger('WritingToolsPopover')

export const rewriteVariants: readonly {
  variant: RewriteTone
  labelKey:
    | 'aiTools.rewriteShorter'
    | 'aiTools.rewriteLonger'
    | 'aiTools.rewriteClearer'
    | 'aiTools.rewriteFormal'
    | 'aiTools.rewriteCasual'
  icon: LucideIcon
}[] = [
  { variant: 'shorter', labelKey: 'aiTools.rewriteShorter', icon: Minimize2Icon },
  { variant: 'longer', labelKey: 'aiTools.rewriteLonger', icon: Maximize2Icon },
  { variant: 'clearer', labelKey: 'aiTools.rewriteClearer', icon: LightbulbIcon },
  { variant: 'formal', labelKey: 'aiTools.rewriteFormal', icon: BriefcaseIcon },
  { variant: 'casual', labelKey: 'aiTools.rewriteCasual', icon: CoffeeIcon },
]

export type WritingToolsRequest = { kind: 'proofread' } | { kind: 'rewrite'; variant: RewriteTone }

export interface WritingToolsPopoverProps {
  selectedText: string
  triggerClassName?: string
  onOpenChange?: (open: boolean) => void
  onRewrite?: (
    text: string,
    variant: RewriteTone,
    onText: OnText,
    signal: AbortSignal,
  ) => Promise<{ rewrittenText: string }>
  onProofread?: (text: string, onText: OnText, signal: AbortSignal) => Promise<{ correctedText: string }>
  /** Puts the text in place; true (or a promise of it) closes the popover. */
  onCommit: (text: string) => boolean | Promise<boolean>
}

export function WritingToolsPopover({
  selectedText,
  triggerClassName,
  onOpenChange,
  onRewrite,
  onProofread,
  onCommit,
}: WritingToolsPopoverProps) {
  const { t } = useTranslation()
  const [open, setOpen] = useState(false)
  const [request, setRequest] = useState<WritingToolsRequest | null>(null)
  const [streaming, setStreaming] = useState(false)
  const [result, setResult] = useState<string | null>(null)
  const controller = useRef<AbortController | null>(null)

  useEffect(() => () => controller.current?.abort(), [])

  const reset = () => {
    controller.current?.abort()
    controller.current = null
    setRequest(null)
    setResult(null)
    setStreaming(false)
  }

  const changeOpen = (next: boolean) => {
    setOpen(next)
    onOpenChange?.(next)
    if (!next) reset()
  }

  const run = async (wanted: WritingToolsRequest) => {
    if (wanted.kind === 'proofread' ? !onProofread : !onRewrite) return
    controller.current?.abort()
    const current = new AbortController()
    controller.current = current
    setRequest(wanted)
    setResult('')
    setStreaming(true)
    const onText = (text: string) => {
      if (controller.current === current) setResult(text)
    }
    try {
      const text =
        wanted.kind === 'proofread'
          ? (await onProofread!(selectedText, onText, current.signal)).correctedText
          : (await onRewrite!(selectedText, wanted.variant, onText, current.signal)).rewrittenText
      if (controller.current === current) setResult(text)
    } catch (error) {
      if (current.signal.aborted) return
      log.warn('Writing tools request failed', error)
      toast.error(t('aiTools.requestFailed'))
      if (controller.current === current) {
        setRequest(null)
        setResult(null)
      }
    } finally {
      if (controller.current === current) setStreaming(false)
    }
  }

  const item = (label: string, Icon: LucideIcon, wanted: WritingToolsRequest, description?: string) => (
    <button
      key={label}
      type="button"
      role="menuitem"
      className="flex w-full items-start gap-2 rounded-md px-2 py-1.5 text-left hover:bg-muted focus-visible:bg-muted"
      onClick={() => void run(wanted)}
    >
      <Icon className="mt-0.5 size-4 shrink-0" aria-hidden />
      <span>
        <span className="block text-sm">{label}</span>
        {description && <span className="block text-xs text-muted-foreground">{description}</span>}
      </span>
    </button>
  )

  const busyOrShown = request !== null
  return (
    <Popover open={open} onOpenChange={changeOpen}>
      <PopoverTrigger asChild>
        <button type="button" className={triggerClassName}>
          <WandSparklesIcon className="size-4" aria-hidden />
          <span>{t('aiTools.writingTools')}</span>
          <ChevronDownIcon className="size-3" aria-hidden />
        </button>
      </PopoverTrigger>
      <PopoverContent align="start" className={cn(busyOrShown ? 'w-80' : 'w-64')}>
        {request === null ? (
          <div role="menu" aria-label={t('aiTools.writingTools')}>
            {onProofread &&
              item(t('aiTools.proofread'), SpellCheckIcon, { kind: 'proofread' }, t('aiTools.proofreadDescription'))}
            {onProofread && onRewrite && <hr className="my-1 border-border" />}
            {onRewrite && (
              <>
                <p className="px-2 py-1 text-xs font-medium uppercase text-muted-foreground">{t('aiTools.rewrite')}</p>
                {rewriteVariants.map(({ variant, labelKey, icon }) =>
                  item(t(labelKey), icon, { kind: 'rewrite', variant }),
                )}
              </>
            )}
          </div>
        ) : (
          <div className="flex flex-col gap-2">
            {result !== null && result !== '' && (
              <div className="max-h-72 overflow-y-auto whitespace-pre-wrap rounded-md bg-muted p-2 text-sm">
                {result}
              </div>
            )}
            {streaming ? (
              <p role="status" className="flex items-center gap-2 text-xs text-muted-foreground">
                <LoaderCircleIcon className="size-4 animate-spin" aria-hidden />
                {t(request.kind === 'proofread' ? 'aiTools.proofreading' : 'aiTools.rewriting')}
              </p>
            ) : (
              <>
                <span role="status" className="sr-only">
                  {t('aiTools.resultReady')}
                </span>
                <div className="flex gap-2">
                  <Button
                    size="sm"
                    onClick={() => {
                      if (result !== null)
                        void Promise.resolve(onCommit(result)).then((done) => done && changeOpen(false))
                    }}
                  >
                    <CheckIcon aria-hidden />
                    {t('aiTools.accept')}
                  </Button>
                  <Button size="sm" variant="outline" onClick={() => void run(request)}>
                    <RefreshCwIcon aria-hidden />
                    {t('aiTools.regenerate')}
                  </Button>
                  <Button size="sm" variant="ghost" onClick={reset}>
                    {t('common.cancel')}
                  </Button>
                </div>
              </>
            )}
          </div>
        )}
      </PopoverContent>
    </Popover>
  )
}
