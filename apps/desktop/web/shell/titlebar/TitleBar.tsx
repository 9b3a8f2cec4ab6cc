import { forwardRef } from 'react'
import { useTranslation } from 'react-i18next'
import { cn } from '../../ui'
import { SearchInput } from '../search/SearchInput'
import { HistoryNavigation } from './HistoryNavigation'
import { WindowControlButtons } from './WindowControlButtons'

export interface TitleBarProps {
  isMac: boolean
  showWindowControls: boolean
  isMaximized: boolean
  onMinimize: () => void
  onToggleMaximize: () => void
  onClose: () => void
  canGoBack: boolean
  canGoForward: boolean
  historyEntries: { label: string }[]
  currentHistoryIndex: number
  onBack: () => void
  onForward: () => void
  onJumpTo: (index: number) => void
  pageTitle: string
  showSearch: boolean
  searchQuery: string
  onSearchQueryChange: (text: string) => void
  searchHistory: string[]
  onRemoveSearch: (term: string) => void
}

export const titleBarSearchHistoryId = 'title-bar-search-history'

// The host moves the window when a press lands on an element carrying this; buttons never do.
const dragRegion = { 'data-drag-region': '' }

/** The window's own title bar, 48 px high; the search box reaches the caller through the ref. */
export const TitleBar = forwardRef<HTMLInputElement, TitleBarProps>(function TitleBar(props, searchRef) {
  const { t } = useTranslation()
  const { isMac, showWindowControls } = props
  return (
    <header
      role="banner"
      aria-label={t('titleBar.label')}
      {...dragRegion}
      className={cn(
        'flex h-12 shrink-0 items-center gap-2 whitespace-nowrap border-b border-border bg-background select-none',
        isMac && !showWindowControls ? 'pl-20' : 'pl-2',
        showWindowControls ? 'pr-0' : 'pr-2',
      )}
    >
      <HistoryNavigation
        canGoBack={props.canGoBack}
        canGoForward={props.canGoForward}
        entries={props.historyEntries}
        currentIndex={props.currentHistoryIndex}
        onBack={props.onBack}
        onForward={props.onForward}
        onJumpTo={props.onJumpTo}
      />
      {props.showSearch ? (
        <div {...dragRegion} className="flex min-w-0 flex-1 justify-center">
          <SearchInput
            ref={searchRef}
            className="w-full max-w-md"
            inputClassName="h-8"
            query={props.searchQuery}
            onQueryChange={props.onSearchQueryChange}
            searchHistory={props.searchHistory}
            onRemoveSearch={props.onRemoveSearch}
            historyContainerId={titleBarSearchHistoryId}
          />
        </div>
      ) : (
        <div {...dragRegion} className="flex min-w-0 flex-1 justify-center">
          <span {...dragRegion} data-page-title className="truncate text-sm font-medium text-foreground">
            {props.pageTitle}
          </span>
        </div>
      )}
      {showWindowControls && (
        <WindowControlButtons
          isMaximized={props.isMaximized}
          onMinimize={props.onMinimize}
          onToggleMaximize={props.onToggleMaximize}
          onClose={props.onClose}
        />
      )}
    </header>
  )
})
