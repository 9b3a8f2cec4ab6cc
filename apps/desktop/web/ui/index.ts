export { cn } from './lib/cn'
export { normalizeEmail, isValidEmail } from './lib/email'
export { getInitials } from './lib/initials'
export { parseContact, type ParsedContact } from './lib/parse-contact'
export { formatDuration, formatDurationSeconds } from './lib/duration'
export { formatPrice } from './lib/formatPrice'
export {
  defaultDateFormat,
  formatDateTime,
  formatZonedDateTime,
  timeZoneName,
  getDateFormatPreference,
  setDateFormatPreference,
  useDateFormat,
  type DateInput,
} from './lib/date-format'
export { useDebouncedValue } from './lib/use-debounced-value'
export { useMediaQuery } from './lib/use-media-query'
export { focusMainContent, mainContentId } from './lib/focus-main-content'

export { themeTokens, themeColourVariables, cssVarName } from './theme/tokens'
export {
  applyTheme,
  followSystemTheme,
  getStoredTheme,
  systemDarkQuery,
  themeStorageKey,
  themes,
  type Theme,
} from './theme/theme'

export { focusRingClass, checkboxClass } from './kit/class-constants'
export { Button, type ButtonProps } from './kit/button'
export { buttonVariants, type ButtonSize, type ButtonVariant } from './kit/button-variants'
export {
  Select,
  SelectContent,
  SelectGroup,
  SelectItem,
  SelectScrollDownButton,
  SelectScrollUpButton,
  SelectTrigger,
  SelectValue,
} from './kit/select'
export { Card, CardAction, CardContent, CardHeader, CardTitle } from './kit/card'
export { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from './kit/table'
export { Input } from './kit/input'
export { Textarea } from './kit/textarea'
export { Label } from './kit/label'
export { Checkbox } from './kit/checkbox'
export { Switch } from './kit/switch'
export { Popover, PopoverContent, PopoverTrigger } from './kit/popover'
export { Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from './kit/tooltip'
export { TooltipPopoverTrigger, type TooltipPopoverTriggerProps } from './kit/tooltip-popover-trigger'
export {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
} from './kit/dropdown-menu'
export { ExternalLink, type ExternalLinkProps } from './kit/external-link'
export { BackButton, type BackButtonProps } from './kit/back-button'
export { AppLogo } from './kit/app-logo'
export { AssistantIcon } from './kit/assistant-icon'

export {
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogOverlay,
  DialogPortal,
  DialogTitle,
} from './dialogs/dialog'
export { FormDialog, type FormDialogProps } from './dialogs/form-dialog'
export { ConfirmDialog, type ConfirmDialogProps } from './dialogs/confirm-dialog'
export { useDialogFocusReturn } from './dialogs/use-dialog-focus-return'
export { lockedDismissalHandlers } from './dialogs/dismissal'

export { ErrorBoundary, defaultErrorTitle, type ErrorBoundaryProps } from './errors/error-boundary'
export { runAsyncAction } from './errors/run-async-action'
export { BusyButton, type BusyButtonProps } from './errors/busy-button'

export { narrowQuery, extraSmallQuery, getViewportFlags, type ViewportFlags } from './presets/viewport'
export { maxPanesFor, panesToEvict } from './presets/pane-caps'
export { defaultSessionLayouts, type PresetLayout, type SessionLayoutType } from './presets/session-layouts'
export {
  bookmarkColourOptions,
  bookmarkColourToken,
  brandColours,
  captionPositionOptions,
  captionSizeOptions,
  playbackRates,
  speakerColourOptions,
  speakerTextClasses,
  type BookmarkColourOption,
} from './presets/option-tables'

export { Spinner } from './kit/Spinner'
export { LazyPdfViewer } from './pdf/LazyPdfViewer'
export type { PdfViewerProps } from './pdf/PdfViewer'
export { ToolbarIconButton } from './pdf/ToolbarIconButton'

export * from './panels/layoutTree'
export { useElementSize } from './panels/useElementSize'
export { useDraggableToolbar, type DraggableToolbar, type ToolbarPosition } from './panels/useDraggableToolbar'
export { nudgedPosition, type NudgeDirection } from './panels/nudge'
export { BarButton, barTooltipDelayMs } from './panels/BarButton'
export { NudgeHandle } from './panels/NudgeHandle'
export { useBarNudging, type BarNudging } from './panels/useBarNudging'
export { useFloatingToolbar, type FloatingToolbar } from './panels/useFloatingToolbar'
